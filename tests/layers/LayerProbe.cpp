// Compiled only by the layer tests, each time with one header that its library must not see:
// the include below has to fail, or a layer reaches past the one below it.
#include PROBED_HEADER

int main()
{
    return 0;
}
