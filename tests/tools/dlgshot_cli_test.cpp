// dlgshot as its user runs it: the help is no error, and every refused command line says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/hosts/child_process.h"

namespace {

using namespace std::chrono_literals;

std::string RunDlgshot(std::vector<std::string> args, int* status) {
    const std::string err = testing::TempDir() + "dlgshot_cli_test.err";
    args.insert(args.begin(), DLGSHOT);
    testchild::Child child = testchild::Spawn(args, err);
    const testchild::Outcome outcome = testchild::Wait(child, 60s);
    *status = outcome.exited ? outcome.status : -1;
    return testchild::ErrorText(child);
}

TEST(DlgshotCli, HelpIsNoErrorAndEveryUsageErrorNamesItsReason) {
    int status = -1;
    for (const char* help : {"--help", "-h"}) {
        EXPECT_EQ(RunDlgshot({help}, &status), "") << help;
        EXPECT_EQ(status, 0) << help;
    }
    const std::string png = testing::TempDir() + "dlgshot_cli_test.png";
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no --output FILE.png given"},
        {{"--dialog", "130"}, "no --output FILE.png given"},
        {{"--output", png}, "nothing to render: give --dialog ID, --message TEXT or --screen"},
        {{"--dialog", "x", "--output", png}, "--dialog wants a template number, not 'x'"},
        {{"--zoom", "3", "--screen", "--output", png}, "--zoom wants 1 or 2, not '3'"},
        {{"--type", "0x100", "--message", "m", "--output", png},
         "--type wants flags from 0 to 0xFF, not '0x100'"},
        {{"--background", "", "--screen", "--output", png}, "--background wants a bitmap number"},
        {{"--screen", "--output"}, "--output needs a value"},
        {{"--frobnicate", "--screen", "--output", png}, "unknown argument '--frobnicate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string said = RunDlgshot(c.args, &status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(said.rfind(std::string("dlgshot: ") + c.reason, 0), 0u) << said;
        EXPECT_NE(said.find("usage: dlgshot"), std::string::npos) << said;
    }
    EXPECT_NE(access(png.c_str(), F_OK), 0);
}

}  // namespace
