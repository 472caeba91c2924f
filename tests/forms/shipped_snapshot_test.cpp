#include "corvane/snapshot/Form_script.h"
#include "corvane/snapshot/snapshot_comparison.h"
#include "shipped_computer_fixture.h"

namespace corvane::testing {
namespace {

// The snapshot window on a copy of the default computer.
class ShippedSnapshotTest : public ShippedComputerTest {
 protected:
  ShippedSnapshotTest() {
    rec = std::make_unique<TRecForm>(*form, *machine, dialogs, program, request);
    form->SetRecForm(rec.get());
  }
  ~ShippedSnapshotTest() override {
    form->SetRecForm(nullptr);
    rec.reset();
  }
  int RowOf(const std::string& name) const {
    const auto& rows = rec->Entries().rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].entry.Name == name)
        return static_cast<int>(row);
    }
    return -1;
  }
  // The entries that differ from the computer, with their "Now" texts.
  std::vector<std::pair<std::string, std::string>> Differing() const {
    std::vector<std::pair<std::string, std::string>> differing;
    for (const EntryComparison& comparison :
         compareEntries(program.catalogue, rec->Entries().entries())) {
      if (comparison.standing != EntryStanding::Same)
        differing.emplace_back(comparison.entry.Name, NowText(comparison));
    }
    return differing;
  }

  std::unique_ptr<TRecForm> rec;
};

TEST_F(ShippedSnapshotTest, ATakenSnapshotWithOneEntryEditedDiffersInThatEntryOnly) {
  form->mTake->trigger();
  WaitForCompletion();
  ASSERT_GT(rec->Entries().size(), 50u);
  EXPECT_TRUE(Differing().empty());
  for (const SnapshotRow& row : rec->Entries().rows())
    EXPECT_EQ(row.now, "") << row.entry.Name;

  // The Alerter is disabled on this computer; the entry wants it manual.
  const int alerter = RowOf("Alerter");
  ASSERT_GE(alerter, 0);
  rec->SnapShot->selectionModel()->select(
      rec->SnapShot->model()->index(alerter, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  rec->ManualClick();
  using Differences = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Differing(), (Differences{{"Alerter", "disabled"}}));
  EXPECT_EQ(rec->SnapShot->model()->index(alerter, 4).data().toString(), "disabled");

  // Applied with only the differences, the preview and the console name the Alerter alone, and
  // then nothing differs any more.
  rec->CheckStart->setChecked(true);
  rec->CheckStatus->setChecked(true);
  console->Display->clear();
  rec->ApplyClick();
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_EQ(dialogs.lists[0].rows,
            (std::vector<std::vector<std::string>>{{"Alerter", "disabled -> manual", ""}}));
  const std::string text = console->Display->toPlainText().toStdString();
  EXPECT_EQ(text.find("service: "), text.rfind("service: ")) << text;
  EXPECT_NE(text.find("service: Alerter\nsetting starttype: manual\nstatus updated."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("update status."), std::string::npos) << text;
  EXPECT_TRUE(Differing().empty());
}

}  // namespace
}  // namespace corvane::testing
