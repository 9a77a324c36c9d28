#!/bin/sh
# Signs an update package for the update tool: writes update.manifest (the version the server
# offers, the package's size and SHA-256) and update.manifest.sig (the Ed25519 signature of
# the manifest) beside the package. Publish all three in /download/ with verinfo.ini.
#
#   tool/sign-package.sh release-key.pem path/to/update.exe VERSION
#
# VERSION must be, byte for byte, the Version= value of the verinfo.ini that offers this
# package: the tool refuses a package whose manifest names another version.
set -eu

if [ "$#" -ne 3 ]; then
    echo "usage: $0 release-key.pem update.exe VERSION" >&2
    exit 2
fi
key=$1
package=$2
version=$3
folder=$(dirname -- "$package")

case $version in
*"$(printf '\r')"* | *"
"*)
    echo "$0: the version must be one line" >&2
    exit 2
    ;;
esac

size=$(wc -c < "$package" | tr -d ' ')
hash=$(openssl dgst -sha256 -r "$package" | cut -d' ' -f1)

manifest="$folder/update.manifest"
printf 'Package=update.exe\r\nVersion=%s\r\nSize=%s\r\nSHA256=%s\r\n' \
    "$version" "$size" "$hash" > "$manifest"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$manifest" -out "$manifest.sig"
echo "signed $package ($size bytes) as version $version: $manifest, $manifest.sig"
