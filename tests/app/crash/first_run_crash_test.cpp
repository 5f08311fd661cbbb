// A child process makes the first start on a new data folder (the templates of every area copied,
// the demonstration data seeded, all of it inside the set-up's one flush) and is killed at a step
// of the seeding or at a moment of the whole run. The next start must find the folder still to
// be set up or set up whole, and once it ran, the folder holds what an undisturbed first start
// leaves: the administrator and the same demonstration data, seeded once.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "app/core/first_run.h"
#include "app/core/first_run_fixture.h"
#include "app/core/operator_records.h"
#include "app/core/operator_rules.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "bills/bills.h"
#include "hr/hr.h"
#include "maintenance/maintenance.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/paths.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"

namespace {

class FirstRunKills : public apptest::FirstRunFixture {
protected:
    void SetUp() override {
        FirstRunFixture::SetUp();
        common::clearTemplatesForTests();
        app::addEveryAreaTemplateTables();
        std::string error;
        ASSERT_TRUE(common::writeTemplateFolder(templates.str() + "/ys", app::tablePassword(ctx), &error)) << error;
        common::clearTemplatesForTests();
        // The sample data is dated from today: a run that crosses midnight must not see two days.
        const rt::DateTime startedAt = rt::now();
        rt::setClockForTests([startedAt] { return startedAt; });
    }
    void TearDown() override {
        rt::setClockForTests(nullptr);
        app::setDemoDataLauncher(nullptr);
        FirstRunFixture::TearDown();
    }

    // The start's set-up on the current data root, the sample data drawn from one seed and each
    // of its steps a probe: true when it succeeded.
    bool firstStart(const killtrial::Probe& probe) {
        std::mt19937 engine(20261217);
        apptest::seedDemoDataFrom(engine, [&] { probe(); });
        std::string error, warning;
        const bool ok = app::setUpDataRootIfNeeded(ctx, &error).ok;
        app::setDemoDataLauncher(nullptr);
        return ok;
    }

    // What the start leaves under the data root that a user sees: the operator groups' names and
    // the records of the seeded tables.
    std::vector<std::vector<testsupport::FieldTexts>> seenData() {
        const std::string root = rt::dataRoot();
        const maintenance::DemoDataPlaces places = maintenance::demoDataPlacesUnder(root);
        std::vector<std::vector<testsupport::FieldTexts>> out;
        for (const std::string& path :
             {partners::customerTable().pathIn(places.customerFolder), partners::supplierTable().pathIn(places.supplierFolder),
              hr::departmentTable().pathIn(places.hrFolder()), hr::rosterTable().pathIn(places.hrFolder()),
              bills::commissionPersonTable().pathIn(places.hrFolder()),
              accounting::detailAccountTable().pathIn(places.booksFolder)})
            out.push_back(testsupport::tableRecords(path, app::tablePassword(ctx)));
        std::vector<testsupport::FieldTexts> operators;
        for (const auto& group : app::listOperatorGroups({app::operatorTablePath(), app::tablePassword(ctx)}, nullptr))
            for (const std::string& name : group.names) operators.push_back({{group.group, name}});
        out.push_back(operators);
        return out;
    }
};

TEST_F(FirstRunKills, AStartKilledAnywhereIsSetUpWholeByTheNext) {
    const killtrial::Job job = [&](const killtrial::Probe& probe) { return firstStart(probe) ? 0 : 1; };
    int steps = 0;
    ASSERT_TRUE(firstStart([&] { ++steps; }));
    const auto expected = seenData();
    ASSERT_GT(steps, 2);
    ASSERT_FALSE(expected[0].empty());

    testsupport::TempDir timing;
    rt::setDataRoot(timing.str());
    const long jobUs = killtrial::undisturbedMicroseconds(job);
    ASSERT_GT(jobUs, 0);

    // At the first, a middle and the last step of the seeding, and at moments spread over the run.
    std::vector<killtrial::KillPoint> points = {{1, -1}, {steps / 2, -1}, {steps, -1}};
    for (double at : {0.1, 0.4, 0.7, 0.9}) points.push_back({0, static_cast<long>(at * static_cast<double>(jobUs))});
    for (const killtrial::KillPoint& point : points) {
        SCOPED_TRACE("kill at step " + std::to_string(point.killAt) + ", after " + std::to_string(point.delayUs) + " us");
        testsupport::TempDir trial;
        rt::setDataRoot(trial.str());
        const int status = killtrial::runInChild(job, point);
        ASSERT_TRUE(killtrial::killed(status) || killtrial::finished(status)) << status;
        if (killtrial::killed(status)) {
            // Killed before its marker: the next start sets the folder up again.
            EXPECT_TRUE(app::needsFirstRunSetup() || rt::exists(app::setupMarkerPath()));
        }
        ASSERT_TRUE(firstStart([] {}));
        EXPECT_FALSE(app::needsFirstRunSetup());
        EXPECT_EQ(seenData(), expected);
    }
    rt::setDataRoot(root.str());
}

}  // namespace
