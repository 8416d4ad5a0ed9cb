/*
 * Checks how arguments and environment variables become the program's settings: accepted options
 * and defaults, exact error texts, and the order in which sources of the data directory and the
 * language are consulted. The parser cases work on plain lists of strings. The directory and
 * language cases change variables of the whole test process, so tests that read HOME,
 * XDG_DATA_HOME or the locale must not run beside them in the same process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceLanguage.h"
#include "app/HeadlessDriver.h"

using namespace vantrell;

TEST(CommandLine, ReadsEveryFlag) {
    // Both spellings of a value appear: "--duration=12.5" joins it with an equals sign, the others
    // take the next argument. Flags that need a partner, such as --trace-flush with --trace, come
    // with it, since either one missing would be an error.
    auto cl = CommandLine::Parse(std::vector<std::string>{
        "--headless", "--script", "s.txt", "--autoplay", "--seed", "18446744073709551615", "--duration=12.5",
        "--trace", "t.jsonl", "--trace-flush", "--data-dir", "/tmp/d", "--fixed-dt", "0.02", "--native",
        "script", "--lang", "zh", "--dev", "--theme", "3", "--screenshot", "a.png", "--at", "0", "--size", "360x640"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    const AppOptions& o = cl.options();
    EXPECT_TRUE(o.headless && o.autoplay && o.traceFlush && o.dev);
    EXPECT_EQ(o.scriptPath, "s.txt");
    // This is 2^64 - 1, the largest 64-bit seed; reading it through a signed or floating type
    // would not give it back exactly.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.duration, 12.5);
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.native, NativeMode::Script);
    EXPECT_EQ(o.sceneOptions().language, "zh");
    EXPECT_EQ(o.sceneOptions().firstTheme, 3);
    // Zero is a valid time for a picture, while a duration of zero is refused.
    EXPECT_EQ(o.screenshotAt, 0.0);
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);

    auto defaults = CommandLine::Parse(std::vector<std::string>{});
    ASSERT_TRUE(defaults.ok());
    EXPECT_FALSE(defaults.options().headless);
    EXPECT_EQ(defaults.options().fixedDt, 1.0 / 60);
    EXPECT_EQ(defaults.options().native, NativeMode::Sim);
    EXPECT_FALSE(defaults.options().seed);

    // Help wins over whatever follows.
    auto help = CommandLine::Parse(std::vector<std::string>{"--help", "--bogus"});
    EXPECT_TRUE(help.ok() && help.options().help);
}

TEST(CommandLine, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A following option is not swallowed as a value, so "--script --autoplay" lacks one, yet "-1"
    // after --seed is taken and then refused as a number. An empty value, as in "--script=",
    // counts as none. The last three cases are options that are fine alone but lack their partner.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
        {{"run"}, "unexpected argument \"run\" (see --help)"},
        {{"--seed"}, "--seed needs a value (N)"},
        {{"--script", "--autoplay"}, "--script needs a value (FILE)"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number of 0 or more"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--duration", "0"}, "--duration: 0 must be more than 0"},
        {{"--duration", "abc"}, "--duration: \"abc\" is not a number of seconds"},
        {{"--fixed-dt", "2"}, "--fixed-dt: 2 is longer than one second"},
        {{"--script="}, "--script needs a value (FILE)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--native", "phone"}, "--native: \"phone\" is neither script nor sim"},
        {{"--lang", "z h"}, "--lang: \"z h\" is not a language code"},
        {{"--theme", "6"}, "--theme: \"6\" is not a whole number from 1 to 5"},
        {{"--size", "720"}, "--size: \"720\" is not WIDTHxHEIGHT in pixels, e.g. 720x1280"},
        {{"--size", "0x10"}, "--size: \"0x10\" is not WIDTHxHEIGHT in pixels, e.g. 720x1280"},
        {{"--trace-flush"}, "--trace-flush needs --trace FILE"},
        {{"--screenshot", "a.png"}, "--screenshot needs --at S (the game time of the frame)"},
        {{"--at", "1"}, "--at needs --screenshot FILE"},
    };
    for (auto& c : cases) {
        auto cl = CommandLine::Parse(c.args);
        EXPECT_FALSE(cl.ok()) << c.error;
        // The whole text is compared, so rewording a message in the parser means changing it here
        // too.
        EXPECT_EQ(cl.error(), c.error);
    }
}

TEST(HeadlessDriverDataDir, FlagThenXdgThenHome) {
    // The value is copied because a later setenv may invalidate the pointer getenv returned. An
    // unset variable stays distinct from an empty one.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    AppOptions o;
    // Both variables are set at first, so the result shows which one wins; the steps below then
    // take the sources away one by one.
    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(HeadlessDriver::DataDir(o), "/x/data/vantrell");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // relative values do not count
    EXPECT_EQ(HeadlessDriver::DataDir(o), "/home/u/.local/share/vantrell");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(HeadlessDriver::DataDir(o), "/home/u/.local/share/vantrell");
    unsetenv("HOME");
    EXPECT_FALSE(HeadlessDriver::DataDir(o));
    // The given directory is used as it stands, without the "vantrell" folder that is added to the
    // other two.
    o.dataDir = "/given";
    EXPECT_EQ(HeadlessDriver::DataDir(o), "/given");
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this clean-up.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST(DeviceLanguageTest, OverrideThenLocaleThenEnglish) {
    struct Case {
        const char* override;
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // An override beats the locale, LC_ALL beats LANG, and an empty LC_ALL is passed over. Region
    // and encoding are cut off, so "zh_CN.UTF-8" gives "zh"; "C" and "POSIX" name no language and
    // give "en".
    const Case cases[] = {
        {"zh", "en_US.UTF-8", nullptr, "zh"},
        {"", "zh_CN.UTF-8", "en_GB", "zh"},
        {"", "", "en_GB.UTF-8", "en"},
        {"", "C", nullptr, "en"},
        {"", nullptr, "POSIX", "en"},
        {"", nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " / " + (c.lang ? c.lang : "(unset)"));
        c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        // In the standard locale lookup this variable stands between the other two, so a value
        // inherited from the shell could decide a case.
        unsetenv("LC_MESSAGES");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(vantrell::DeviceLanguage(c.override), c.expected);
    }
}
