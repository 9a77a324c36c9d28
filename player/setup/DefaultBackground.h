#pragma once

#include <QString>

// The background picture drawn for the player, installed beside the program as
// "background.png"; it is the default background until the user stores another one.
namespace DefaultBackground {

QString shippedFile();

} // namespace DefaultBackground
