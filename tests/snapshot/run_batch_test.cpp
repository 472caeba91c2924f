/*
 * Runs ReqExecuteBatch on EngineTest's simulated services after FillBatchList has prepared the
 * batch list, and checks the services' start types and states and the console text the worker
 * writes. The fixture installs four services, Messenger depending on Alerter, with three of them
 * running. Each test fills the list for one phase, clears the host's record and runs the request;
 * the Stop test instead drives a worker through a queued UI.
 */
#include <gtest/gtest.h>

#include "corvane/engine/run_batch.h"
#include "corvane/snapshot/apply_snapshot.h"
#include "engine/engine_fixture.h"

namespace corvane::testing {
namespace {

using platform::start::Automatic;
using platform::start::Disabled;
using platform::start::Manual;
using platform::state::Running;
using platform::state::Stopped;

class RunBatchTest : public EngineTest {
 protected:
  RunBatchTest() {
    AddService({"Alerter", "Alerter", Manual});
    AddService({"Browser", "Computer Browser", Automatic});
    AddService({"Cisvc", "Indexing Service", Disabled});
    AddService({"Messenger", "Messenger", Manual, {"Alerter"}});
    Behaviour("Browser").state = Running;
    Behaviour("Messenger").state = Running;
    Behaviour("Alerter").state = Running;
    // Filled last, so the catalogue sees the running states set above.
    FillCatalogue();
  }

  // The entries as the snapshot window hands them over, then the worker's request.
  void RunBatchOf(const std::vector<SnapshotEntry>& entries, int mode) {
    // Every entry these tests use is valid, so any message fails the test.
    FillBatchList(entries, mode, program, [this](const std::string& text) {
      ADD_FAILURE() << "unexpected message " << text;
    });
    // Clearing the recorded events and console lines leaves Console and Count with this run alone.
    host().events.clear();
    host().lines.clear();
    RunRequest(ReqExecuteBatch);
  }

  std::size_t Find(const std::string& text, std::size_t from = 0) {
    return host().Console().find(text, from);
  }
};

TEST_F(RunBatchTest, StartTypePhaseSetsEachStartType) {
  // The lower-case "alerter" still finds Alerter; the console names each service by its catalogue
  // display name, and every entry ends with "status updated."
  RunBatchOf({{"alerter", "x", "automatic", "started"},
              {"Browser", "x", "manual", "stopped"},
              {"Cisvc", "x", "disabled", "stopped"}},
             BatchModeStartTypes);
  EXPECT_EQ(StartTypeOf("Alerter"), Automatic);
  EXPECT_EQ(StartTypeOf("Browser"), Manual);
  EXPECT_EQ(StartTypeOf("Cisvc"), Disabled);
  // The states stay as they were.
  EXPECT_EQ(StateOf("Browser"), Running);

  EXPECT_EQ(host().Console(),
            "\noperation: execute batch\nupdate startup type."
            "\nservice: Alerter\nsetting starttype: automatic\nstatus updated."
            "\nservice: Computer Browser\nsetting starttype: manual\nstatus updated."
            "\nservice: Indexing Service\nsetting starttype: disabled\nstatus updated."
            "\nupdate startup type: done\n");
  EXPECT_TRUE(host().consoleVisible);
  EXPECT_EQ(host().Count("caption:Stop"), 1);
  EXPECT_EQ(host().Count("status:0.000000"), 2);  // at the start and for the first entry
  // The three entries report 0, 50 and 100 per cent in turn.
  EXPECT_EQ(host().Count("status:50.000000"), 1);
  EXPECT_EQ(host().Count("status:100.000000"), 1);
  // Its own refresh, then the ending's.
  EXPECT_EQ(host().Count("refreshCatalogue"), 2);
  // After a normal end the cancel flag is clear and the worker is reported idle.
  EXPECT_FALSE(request.BatchCanceled);
  EXPECT_TRUE(request.WorkerIdle);
}

TEST_F(RunBatchTest, StatePhaseStartsAndStopsWithTheTrees) {
  RunBatchOf({{"Alerter", "x", "manual", "stopped"}, {"Cisvc", "x", "manual", "started"}},
             BatchModeStates);
  // Messenger depends on Alerter: it was stopped first.
  EXPECT_EQ(StateOf("Messenger"), Stopped);
  EXPECT_EQ(StateOf("Alerter"), Stopped);
  // The start of a disabled service switches it to manual first.
  EXPECT_EQ(StateOf("Cisvc"), Running) << host().Console();
  EXPECT_EQ(StartTypeOf("Cisvc"), Manual);
  EXPECT_EQ(StartTypeOf("Alerter"), Manual);

  const std::size_t stop = Find("\nupdate status.\nservice: Alerter\ncontrols to send: stop");
  // Searching from the stop's position checks that the stop is logged before the start.
  const std::size_t start = Find("\nservice: Indexing Service\ncontrols to send: start", stop);
  EXPECT_NE(stop, std::string::npos) << host().Console();
  EXPECT_NE(start, std::string::npos) << host().Console();
  EXPECT_NE(Find("\nupdate status: done\n", start), std::string::npos);
  // The state phase writes no start-type section.
  EXPECT_EQ(host().Console().find("update startup type"), std::string::npos);
}

TEST_F(RunBatchTest, AServiceGoneFromTheCatalogueIsSkippedSilently) {
  FillBatchList({{"Alerter", "x", "disabled", "stopped"}, {"Browser", "x", "disabled", "stopped"}},
                BatchModeStartTypes, program, {});
  // Renaming the listed record after the fill stands for a service removed between fill and run:
  // it gets no console line and no error, and Alerter keeps its manual start type.
  program.BatchList[0].ServiceName = "Removed";
  host().lines.clear();
  RunRequest(ReqExecuteBatch);
  EXPECT_EQ(host().Console(),
            "\noperation: execute batch\nupdate startup type."
            "\nservice: Computer Browser\nsetting starttype: disabled\nstatus updated."
            "\nupdate startup type: done\n");
  EXPECT_EQ(StartTypeOf("Alerter"), Manual);
}

TEST_F(RunBatchTest, OnlyTheDifferencesGoIntoEachPhase) {
  const std::vector<SnapshotEntry> entries = {{"Alerter", "x", "manual", "started"},
                                              {"Browser", "x", "manual", "started"},
                                              {"Cisvc", "x", "disabled", "started"}};
  const auto noMessage = [](const std::string& text) { ADD_FAILURE() << text; };
  FillBatchList(entries, BatchModeStartTypes, program, noMessage, ApplyScope::OnlyDifferences);
  host().lines.clear();
  RunRequest(ReqExecuteBatch);
  // Only Computer Browser differs: Alerter is manual already and Cisvc disabled already.
  EXPECT_EQ(host().Console(),
            "\noperation: execute batch\nupdate startup type."
            "\nservice: Computer Browser\nsetting starttype: manual\nstatus updated."
            "\nupdate startup type: done\n");
  EXPECT_EQ(StartTypeOf("Browser"), Manual);

  // The state phase looks at the catalogue the start-type phase refreshed.
  FillBatchList(entries, BatchModeStates, program, noMessage, ApplyScope::OnlyDifferences);
  host().lines.clear();
  RunRequest(ReqExecuteBatch);
  const std::string console = host().Console();
  // rfind from position 0 is a starts-with check: the state phase opens with Indexing Service,
  // since Alerter and Computer Browser are still running, which counts as started.
  EXPECT_EQ(console.rfind("\noperation: execute batch\nupdate status."
                          "\nservice: Indexing Service\ncontrols to send: start",
                          0),
            0u)
      << console;
  EXPECT_EQ(console.find("service: Alerter"), std::string::npos) << console;
  EXPECT_EQ(console.find("service: Computer Browser"), std::string::npos) << console;
  EXPECT_EQ(StateOf("Cisvc"), Running);

  // With everything applied, the same entries all go in.
  FillBatchList(entries, BatchModeStates, program, noMessage, ApplyScope::Everything);
  EXPECT_EQ(program.BatchCount, 3u);
}

TEST_F(RunBatchTest, OneEntryShowsTheWholeProgress) {
  RunBatchOf({{"Alerter", "x", "manual", "started"}}, BatchModeStates);
  // With a single entry the progress reaches 100 per cent.
  EXPECT_EQ(host().Count("status:100.000000"), 1);
}

TEST_F(RunBatchTest, AStopRequestEndsTheBatchAtTheNextEntry) {
  FillBatchList({{"Alerter", "x", "automatic", "stopped"},
                 {"Browser", "x", "disabled", "stopped"},
                 {"Cisvc", "x", "automatic", "stopped"}},
                BatchModeStartTypes, program, {});
  QueueUi ui;
  // Marked busy before the worker resumes, so the wait below lasts until the worker's own end sets
  // it idle.
  request.WorkerIdle = false;
  batch worker(ReqExecuteBatch, Context(ui));
  worker.Resume();
  // The user presses Stop while the first entry is being changed.
  ui.RunUntil([&] { return Find("status updated.") != std::string::npos; });
  // Terminate is the Stop request; the worker finishes Alerter and stops before Computer Browser.
  worker.Terminate();
  ui.RunUntil([&] { return request.WorkerIdle.load(); });
  // WaitFor is called only after the UI queue has seen the worker go idle.
  worker.WaitFor();

  EXPECT_TRUE(request.BatchCanceled);
  // Only the first entry took effect: Browser and Cisvc keep their start types, and the log has
  // neither Computer Browser nor the done line.
  EXPECT_EQ(StartTypeOf("Alerter"), Automatic);
  EXPECT_EQ(StartTypeOf("Browser"), Automatic);
  EXPECT_EQ(StartTypeOf("Cisvc"), Disabled);
  const std::string console = host().Console();
  EXPECT_NE(console.find("status updated.\n\nerror: canceled by user !\n"), std::string::npos)
      << console;
  EXPECT_EQ(console.find("Computer Browser"), std::string::npos);
  EXPECT_EQ(console.find("update startup type: done"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
