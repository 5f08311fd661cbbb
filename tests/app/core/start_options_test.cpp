/*
 * Runs the start option parser over a table of argument lists, comparing the data root, both flags
 * and whether an error was set, then looks for fixed pieces in the version and help texts.
 */
#include <gtest/gtest.h>

#include "app/core/start_options.h"

namespace {

TEST(StartupOptions, ParsesDataHelpAndVersion) {
    struct Case { std::vector<std::string> args; std::string dataRoot; bool help, version, error; };
    const Case cases[] = {
        {{}, "", false, false, false},
        {{"--data", "/tmp/shop"}, "/tmp/shop", false, false, false},
        {{"--data=/srv/a b"}, "/srv/a b", false, false, false},
        {{"--help"}, "", true, false, false},
        {{"--version"}, "", false, true, false},
        {{"--data"}, "", false, false, true},
        {{"--bogus"}, "", false, false, true},
        {{"-platform", "offscreen", "--data", "d"}, "d", false, false, false},  // Qt's options pass through
    };
    for (const auto& c : cases) {
        const auto o = app::parseStartOptions(c.args);
        // An empty list has no first element to read. Two rows share the label "--data": one has a
        // path after it, the other ends there and must give an error.
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(o.dataRoot, c.dataRoot) << label;
        EXPECT_EQ(o.showHelp, c.help) << label;
        EXPECT_EQ(o.showVersion, c.version) << label;
        // Only the presence of an error text is compared, so its wording can change freely.
        EXPECT_EQ(!o.error.empty(), c.error) << label;
    }
    EXPECT_NE(app::versionText().find("3.47.0.0"), std::string::npos);
    EXPECT_NE(app::startHelpText().find("--data"), std::string::npos);
}

}  // namespace
