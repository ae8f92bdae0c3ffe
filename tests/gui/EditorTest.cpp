/*
 * Tests the text editor window as a viewer and as an editor: its menus, its status bar, find and
 * replace, saving with CR LF, and the question that guards unsaved changes. They also cover the
 * record and list views of tagged files, and the LineView that shows files too large for the text
 * box. The fixture builds one TextEditorWindow over a ScriptedUi. Questions take their answers
 * from ui.answers, file dialogs take their paths from ui.files, and every box shown is recorded in
 * ui.boxes for the checks. Helpers reach the window's widgets and actions by object name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <filesystem>

#include "editor/FindReplaceDialog.h"
#include "editor/LineView.h"
#include "editor/TextEditorWindow.h"
#include "platform/ScriptedUi.h"
#include "support/Boxes.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using namespace test;

// editor is declared after ui because it is built with it, and members are initialised in
// declaration order.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : editor(ui) {}

  QAction* action(const char* name) { return editor.findChild<QAction*>(name); }
  QString status(const char* panel) { return editor.findChild<QLabel*>(panel)->text(); }
  QPlainTextEdit* text() { return editor.findChild<QPlainTextEdit*>("rtbTextEditor"); }
  // Both fields are set each time, so the replace text of an earlier step cannot carry over.
  FindReplaceDialog* find(const QString& what, const QString& with = {}) {
    FindReplaceDialog* d = editor.findDialog();
    d->findChild<QLineEdit*>("txtFRFind")->setText(what);
    d->findChild<QLineEdit*>("txtFRReplace")->setText(with);
    return d;
  }
  // The insert goes through a copy of the cursor, so the document changes and changed() becomes
  // true.
  void typeAtEnd(const QString& s) {
    QTextCursor c = text()->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(s);
  }
  // Positions are character offsets into the plain text; any selection is dropped.
  void caretAt(int position) {
    QTextCursor c = text()->textCursor();
    c.setPosition(position);
    text()->setTextCursor(c);
  }

  test::TempDir dir;
  ScriptedUi ui;
  TextEditorWindow editor;
};

TEST_F(EditorTest, ViewerHidesTheEditingMenusAndShowsViewsForTaggedFiles) {
  const std::string path = dir.write("job.CTL", CrLf({"AC:PR", "AC:OS", "PN:1"}));
  editor.showTextEditor(QString::fromStdString(path), "VORN Control Files (*.CTL)", true);
  EXPECT_TRUE(text()->isReadOnly());
  EXPECT_EQ(editor.windowTitle(), "VORN File Viewer - " + QString::fromStdString(path));
  for (const char* hidden : {"mnuEditReplace", "mnuEditPaste", "mnuFileSave", "mnuFileSep1"})
    EXPECT_FALSE(action(hidden)->isVisible()) << hidden;
  for (const char* shown : {"mnuFileSaveAs", "mnuEditFind"})
    EXPECT_TRUE(action(shown)->isVisible());
  EXPECT_TRUE(editor.findChild<QMenu*>("mnuView")->menuAction()->isVisible());
  EXPECT_FALSE(editor.findDialog()->findChild<QPushButton*>("cmdFRShowReplace")->isEnabled());

  // Endings compare with their letter case; other types have no views.
  EXPECT_TRUE(HasListingViews("/a/b.PRJ") && HasListingViews("/a/b.ctl"));
  EXPECT_FALSE(HasListingViews("/a/b.OUT"));

  // Save As in a viewer offers the type's filter (EditorFilter).
  editor.fileSaveAs();
  const auto& dialog = ui.fileDialogs.at(0);
  // The recorded filter is the description and the pattern joined by "|", and the folder is the
  // one holding the open file.
  EXPECT_EQ(dialog.title + "|" + dialog.filter + "|" + dialog.folder,
            "Save As|VORN Control Files (*.CTL)|*.CTL|" + dir.path());
}

TEST_F(EditorTest, MissingFileIsReportedAndStatusBarFollowsTheCaret) {
  EXPECT_FALSE(editor.showTextEditor(QString::fromStdString(dir.file("gone.OUT")),
                                     "Out File (*.OUT)", false));
  EXPECT_EQ(Take(ui), "E VORN Zurevazidu: The file '" + dir.file("gone.OUT") + "' doesn't exist.");
  // Opened as a window of its own, a file that cannot be shown leaves none behind.
  EXPECT_EQ(OpenTextEditor(ui, dir.file("gone.OUT"), "Out File (*.OUT)", EditorMode::Viewer),
            nullptr);
  // Runs pending deleteLater calls, so any window created and dropped for the missing file is gone
  // before the top-level windows are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TextEditorWindow*>(w) && w->isVisible() && w != &editor);
  EXPECT_EQ(Take(ui).substr(0, 19), "E VORN Zurevazidu: ");
  // Too large to edit: said so, and shown for viewing.
  const std::string large = dir.write("large.CTL", "");
  // (33 << 20) + 1 = 34603009 bytes: reported as 33 MB against the 32 MB limit, then opened in the
  // large-file view, read-only.
  std::filesystem::resize_file(large, (std::uintmax_t{33} << 20) + 1);
  auto* opened = qobject_cast<TextEditorWindow*>(
      OpenTextEditor(ui, large, "VORN Control Files (*.CTL)", EditorMode::Editor));
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->viewOnly() && opened->showsLargeFile());
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: The file '" + large +
                          "' is too large to be edited here (33 MB; at most 32 MB).  It is "
                          "opened for viewing only.");
  opened->close();
  // Closing the large file's window leaves the fixture's editor editable.
  EXPECT_FALSE(text()->isReadOnly());

  text()->setPlainText("first\nsecond line\nthird");
  caretAt(0);
  EXPECT_EQ(status("Line") + " " + status("Column"), "Line Number: 1 Column Number: 1");
  caretAt(6 + 7);  // "second |line"
  EXPECT_EQ(status("Line") + " " + status("Column"), "Line Number: 2 Column Number: 8");
}

TEST_F(EditorTest, FindStepsThroughOccurrencesWithTheOptions) {
  editor.showNew("Out File (*.OUT)");
  text()->setPlainText("Tree tree treetop TREE");
  caretAt(0);
  FindReplaceDialog* d = find("tree");
  // Where each find leaves the selection, -1 when it finds nothing.
  auto next = [&] { return d->find() ? text()->textCursor().selectionStart() : -1; };
  EXPECT_EQ((std::vector{next(), next()}), (std::vector{0, 5}));
  d->findChild<QCheckBox*>("chkFRMatchWord")->setChecked(true);
  // With whole words on, "treetop" at 10 is passed over. The search does not wrap after 18, so it
  // reports not found.
  EXPECT_EQ((std::vector{next(), next()}), (std::vector{18, -1}));  // skips "treetop"
  EXPECT_EQ(Take(ui), "I VORN Zurevazidu: Search String Not Found.");
  d->findChild<QCheckBox*>("chkFRMatchWord")->setChecked(false);
  d->findChild<QCheckBox*>("chkFRMatchCase")->setChecked(true);
  caretAt(0);
  // With case matched and whole words off, the hits are "tree" at 5 and "treetop" at 10.
  EXPECT_EQ((std::vector{next(), next()}), (std::vector{5, 10}));
}

TEST_F(EditorTest, ReplaceAndReplaceAllCountWhatTheyChanged) {
  editor.showNew("Out File (*.OUT)");
  text()->setPlainText("FE:TREE\nFE:POLE\nFE:TREE\n");
  caretAt(3);
  FindReplaceDialog* d = find("TREE", "OAK");
  // Replace on no selection only finds; then replaces the found text.
  EXPECT_TRUE(d->replace());
  EXPECT_EQ(text()->toPlainText(), "FE:TREE\nFE:POLE\nFE:TREE\n");
  EXPECT_TRUE(d->replace());
  EXPECT_EQ(text()->toPlainText(), "FE:OAK\nFE:POLE\nFE:TREE\n");
  EXPECT_EQ(text()->textCursor().selectedText(), "TREE");
  // The third Replace changes the last TREE and returns false because nothing further is found.
  EXPECT_FALSE(d->replace());
  EXPECT_EQ(text()->toPlainText(), "FE:OAK\nFE:POLE\nFE:OAK\n");
  ui.boxes.clear();

  // A replacement holding the search text is not replaced again; undo takes
  // back the whole Replace All.
  caretAt(5);
  d = find("OAK", "OAK TREE OAK");
  // Every occurrence in the text is replaced, wherever the caret is; the replacement text is not
  // searched again, and the caret returns to 5.
  EXPECT_EQ(d->replaceAll(), 2);
  EXPECT_EQ(text()->toPlainText(), "FE:OAK TREE OAK\nFE:POLE\nFE:OAK TREE OAK\n");
  EXPECT_EQ(Take(ui).substr(1), " VORN Zurevazidu: Replaced 'OAK' with 'OAK TREE OAK' 2 time(s).");
  EXPECT_EQ(text()->textCursor().position(), 5);
  // One undo takes back both replacements; the redo restores them for the steps below.
  text()->undo();
  EXPECT_EQ(text()->toPlainText(), "FE:OAK\nFE:POLE\nFE:OAK\n");
  text()->redo();

  caretAt(9);
  d = find("ELM", "X");
  // With no match the count is 0, the box still reports it, and the caret stays at 9.
  EXPECT_EQ(d->replaceAll(), 0);
  EXPECT_EQ(ui.onlyText(), "Replaced 'ELM' with 'X' 0 time(s).");
  EXPECT_EQ(text()->textCursor().position(), 9);

  // Whole words: a part of a word is passed over, also just before a word.
  text()->setPlainText(QString::fromUtf8("OAKS,OAK oak\xC2\xA0OAK"));
  d = find("oak", "ELM");
  d->findChild<QCheckBox*>("chkFRMatchWord")->setChecked(true);
  EXPECT_EQ(d->replaceAll(), 3);
  EXPECT_EQ(text()->toPlainText(), "OAKS,ELM ELM ELM");
}

TEST_F(EditorTest, SavingWritesCrLfAndTheQuestionGuardsChanges) {
  const std::string path = dir.write("codes.TRN", "FE:TREE FE:OAK\r\n");
  editor.showTextEditor(QString::fromStdString(path), "Translation/Filter File (*.TRN)", false);
  typeAtEnd("FE:POLE FE:MAST\n");
  EXPECT_TRUE(editor.changed());
  ASSERT_TRUE(editor.fileSave());
  // The typed "\n" is saved as CR LF, like the line read from the file.
  EXPECT_EQ(ReadFile(path), "FE:TREE FE:OAK\r\nFE:POLE FE:MAST\r\n");
  EXPECT_FALSE(editor.changed());
  EXPECT_EQ(editor.windowTitle(), "VORN Text Editor - " + QString::fromStdString(path));

  // New asks first; No discards.
  typeAtEnd("scratch");
  ui.answers.push_back(Answer::No);
  editor.fileNew();
  EXPECT_EQ(Take(ui), "  VORN Zurevazidu: Changes have been made.  Would you like to save them?");
  EXPECT_EQ(text()->toPlainText(), "");
  EXPECT_EQ(editor.windowTitle(), "VORN Text Editor");

  // A new text saved with Yes goes through Save As; cancelling Save As
  // keeps the window and the text.
  text()->setPlainText("kept");
  editor.show();
  ui.answers.push_back(Answer::Yes);
  // A null entry in ui.files cancels Save As, so close() returns false and the text stays.
  ui.files.push_back(std::nullopt);
  EXPECT_FALSE(editor.close());
  EXPECT_EQ(ui.boxes[0].buttons, Buttons::YesNoCancel);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(text()->toPlainText(), "kept");
  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(dir.file("new.TRN"));
  EXPECT_TRUE(editor.close());
  // A text with no final line ending is saved without one.
  EXPECT_EQ(ReadFile(dir.file("new.TRN")), "kept");
}

TEST_F(EditorTest, CloseReloadsFromDiskAndBytesThatAreNotUtf8SurviveASave) {
  const std::string latin = "PD:CAF\xE9\r\nPN:1\r\n";
  const std::string path = dir.write("old.CTL", latin);
  editor.showTextEditor(QString::fromStdString(path), "VORN Control Files (*.CTL)", false);
  // The byte 0xE9, which is not valid UTF-8, is shown as U+00E9.
  EXPECT_EQ(text()->toPlainText(), QString::fromUtf8("PD:CAF\xC3\xA9\nPN:1\n"));
  ASSERT_TRUE(editor.fileSave());
  // Saving writes the original single byte back, not its UTF-8 form.
  EXPECT_EQ(ReadFile(path), latin);

  text()->setPlainText("edited");
  ui.answers.push_back(Answer::No);
  // Closing with No reloads the file from disk and clears the changed state.
  editor.fileClose();
  EXPECT_EQ(text()->toPlainText(), QString::fromUtf8("PD:CAF\xC3\xA9\nPN:1\n"));
  EXPECT_FALSE(editor.changed());
}

// What each view holds: SurveyListing.
TEST_F(EditorTest, RecordAndListViewsSwapTheirWorkingFiles) {
  const std::string control = CrLf({"AC:PR", "AC:OS", "PN:CP100", "PD:IRON PIN", "AC:OS", "PN:2"});
  const std::string path = dir.write("job.CTL", control);
  editor.showTextEditor(QString::fromStdString(path), "VORN Control Files (*.CTL)", true);
  action("mnuViewRecord")->trigger();
  const QString record = text()->toPlainText();
  // In the record view, one record's lines are joined by two spaces.
  EXPECT_TRUE(record.contains("\nAC:OS  PN:2")) << record.toStdString();
  // Triggering the checked view again leaves the text and the working file as they are.
  action("mnuViewRecord")->trigger();  // the checked entry again does nothing
  EXPECT_TRUE(action("mnuViewRecord")->isChecked() && !action("mnuViewList")->isChecked());
  EXPECT_EQ(text()->toPlainText(), record);
  EXPECT_EQ(editor.path(), QString::fromStdString(path + ".rec"));
  EXPECT_FALSE(std::filesystem::exists(path + ".lst"));
  EXPECT_TRUE(text()->isReadOnly() && ui.boxes.empty());

  // Switching to the list view moves to the ".lst" working file and removes the ".rec" one, and
  // the original file is left unchanged.
  action("mnuViewList")->trigger();
  EXPECT_TRUE(action("mnuViewList")->isChecked() && text()->isReadOnly());
  EXPECT_EQ(editor.path(), QString::fromStdString(path + ".lst"));
  EXPECT_FALSE(std::filesystem::exists(path + ".rec"));
  EXPECT_EQ(ReadFile(path), control);
}

// About 1.4 MB: more than a viewer's text box takes.
std::string LargeControlFile(int records) {
  // Each record adds three lines; the two final lines hold the find targets.
  std::string text;
  for (int i = 0; i < records; ++i) {
    text.append("AC:OS\r\nPN:").append(std::to_string(i)).append("\r\nPD:OAK\r\n");
  }
  return text.append("PD:Tree treetop\r\nPD:TREE");  // no end on the last line
}

TEST_F(EditorTest, ViewerShowsALargeFileFindsInItAndSwitchesItsViews) {
  constexpr int kRecords = 70000;
  const std::string path = dir.write("big.CTL", LargeControlFile(kRecords));
  ASSERT_TRUE(
      editor.showTextEditor(QString::fromStdString(path), "VORN Control Files (*.CTL)", true));
  ASSERT_TRUE(editor.showsLargeFile());
  LineView* view = editor.lineView();
  EXPECT_EQ(view->lineText(1), "PN:0");
  view->finishIndex();
  // 3 × 70000 record lines plus two more give line indexes 0 to 210001, so last is 210001 and
  // there are last + 1 lines.
  const qint64 last = 3 * kRecords + 1;
  EXPECT_EQ(view->lineCount(), last + 1);

  // Find goes through the whole file; where each find leaves the selection.
  FindReplaceDialog* d = find("tree");
  auto next = [&] {
    if (!d->find()) return std::string("none");
    return std::to_string(view->caret().line) + ":" + std::to_string(view->anchor().column) + "-" +
           std::to_string(view->caret().column);
  };
  const std::string before = std::to_string(last - 1) + ":", at = std::to_string(last) + ":";
  // On "PD:Tree treetop" the hits span columns 3–7 and 8–12, and on "PD:TREE" columns 3–7; the
  // status bar shows the line and the caret column counted from 1.
  EXPECT_EQ((std::vector{next(), next(), next()}),
            (std::vector{before + "3-7", before + "8-12", at + "3-7"}));
  EXPECT_EQ(status("Line") + " " + status("Column"),
            QString("Line Number: %1 Column Number: 8").arg(last + 1));
  EXPECT_EQ(view->selectedText(), "TREE");
  EXPECT_EQ(next(), "none");
  ui.boxes.clear();  // whole words and letter case: FindInLine, as Replace All uses it

  // Save As writes every line with CR LF.
  ui.files.push_back(dir.file("copy.CTL"));
  ASSERT_TRUE(editor.fileSaveAs());
  // Save As ends the last line with CR LF too, so the copy is the source plus "\r\n".
  EXPECT_EQ(ReadFile(dir.file("copy.CTL")), LargeControlFile(kRecords) + "\r\n");

  // The record view and back.
  editor.viewRecord();
  EXPECT_TRUE(ui.boxes.empty()) << ui.onlyText();
  EXPECT_EQ(editor.path(), QString::fromStdString(dir.file("copy.CTL.rec")));
  // The record view may land in either display, so its third line is read from whichever one is
  // showing.
  const QString record =
      editor.showsLargeFile() ? view->lineText(2) : text()->document()->findBlockByNumber(2).text();
  EXPECT_EQ(record, "AC:OS  PN:1  PD:OAK");
  editor.viewList();
  ASSERT_TRUE(editor.showsLargeFile());
  view->finishIndex();
  EXPECT_EQ(view->lineCount(), last + 1);
  EXPECT_EQ(view->lineText(last), "PD:TREE");
}

TEST_F(EditorTest, LargeFileViewMovesTheCaretWithTheKeysAndCopiesTheSelection) {
  LineView view;
  QString error;
  ASSERT_TRUE(
      view.open(QString::fromStdString(dir.write("t.OUT", "PN:1\tA\r\nPD:long line\rX")), error));
  // Renders the caret as "line:column", both counted from 0.
  auto at = [&] {
    return std::to_string(view.caret().line) + ":" + std::to_string(view.caret().column);
  };
  std::vector<std::string> seen;
  // The lines are "PN:1\tA" (6 characters), "PD:long line" (12) and "X"; the lone CR also ends a
  // line.
  for (auto [key, modifiers] : {std::pair{Qt::Key_End, Qt::NoModifier},
                                {Qt::Key_Down, Qt::NoModifier},
                                {Qt::Key_Down, Qt::ShiftModifier},
                                {Qt::Key_Right, Qt::ShiftModifier},
                                {Qt::Key_Left, Qt::ShiftModifier}}) {
    QTest::keyClick(&view, key, modifiers);
    seen.push_back(at());
  }
  // Shift+Down from 1:6 clamps to the end of "X" at 2:1, Shift+Right there stays at 2:1, and
  // Shift+Left moves to 2:0.
  EXPECT_EQ(seen, (std::vector<std::string>{"0:6", "1:6", "2:1", "2:1", "2:0"}));
  QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
  view.copy();
  // The selection runs from the anchor 1:6 to 2:1, so the copy is "g line" and "X" joined by a
  // newline.
  EXPECT_EQ(QApplication::clipboard()->text(), "g line\nX");
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(at(), "0:0");
  EXPECT_FALSE(view.hasSelection());
}

}  // namespace
}  // namespace zv
