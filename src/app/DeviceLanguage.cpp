/*
 * Tries LC_ALL, LC_MESSAGES and LANG in that order when no override is given, skipping unset or
 * empty ones.
 */
#include "app/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>

namespace vantrell {

std::string DeviceLanguage(const std::string& override) {
    if (!override.empty()) return override;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string code;
        // The cast is needed because isalpha is undefined for negative char values.
        for (const char* p = value; std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += char(std::tolower(static_cast<unsigned char>(*p)));
        // "C" and "POSIX" name no language.
        if (code.size() >= 2 && code != "posix") return code;
    }
    return "en";
}

}  // namespace vantrell
