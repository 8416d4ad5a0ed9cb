#pragma once
#include <string>

namespace vantrell {
// The language the desktop reports at start-up, as the phone's native part does: the --lang value
// when given, else the language of the user's locale ("zh_CN.UTF-8" gives "zh"); "en" when the
// locale names none.
std::string DeviceLanguage(const std::string& override);
}  // namespace vantrell
