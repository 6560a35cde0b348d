// Waiting for the programming tool: a tool that never ends is ended and reported.
#include "service/functions/ToolLaunch.h"

#include <gtest/gtest.h>

namespace {

TEST(OutilProgrammation, ToolStillRunningAtTheLimitIsEndedAsAFailure)
{
    int cessions = 0;
    const service::ToolOutcome issue = service::LanceOutil(
        QStringLiteral("sleep"), {QStringLiteral("600")}, [&cessions] { ++cessions; },
        std::chrono::milliseconds(300));
    EXPECT_EQ(issue.genre, service::ToolOutcome::Kind::Erreur);
    EXPECT_FALSE(issue.detail.isEmpty());
    EXPECT_GT(cessions, 0); // the window ran meanwhile
}

} // namespace
