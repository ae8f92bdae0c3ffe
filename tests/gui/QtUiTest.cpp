#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/dialogs/GuiMain.h"
#include "editor/TextEditorWindow.h"
#include "platform/qt/BackgroundRun.h"
#include "platform/qt/QtUi.h"

namespace zv {
namespace {

TEST(QtUiTest, NameFiltersMatchEitherLetterCaseAndUiKindFollowsTheDisplay) {
  EXPECT_EQ(QtNameFilters("VORN Control Files (*.CTL)|*.CTL"),
            QStringList{"VORN Control Files (*.CTL *.ctl)"});
  EXPECT_EQ(QtNameFilters("Translation/Filter Files (*.TRN)|*.trn"),
            QStringList{"Translation/Filter Files (*.trn *.TRN)"});
  EXPECT_EQ(QtNameFilters("User-Defined ASCII Files (*.*)|*.*|Out File (*.OUT)|*.OUT"),
            (QStringList{"User-Defined ASCII Files (*)", "Out File (*.OUT *.out)"}));
  EXPECT_EQ(QtNameFilters("Available Point Numbers|"), QStringList{"Available Point Numbers (*)"});
  EXPECT_EQ(FilterSuffix("VORN Control Files (*.CTL *.ctl)"), "CTL");
  EXPECT_EQ(FilterSuffix("User-Defined ASCII Files (*)"), "");
  // Unattended runs use Qt only with a display.
  using M = StartMode;
  EXPECT_EQ(ChooseUi(M::Unattended, "", true, ""), UiKind::Qt);
  EXPECT_EQ(ChooseUi(M::Unattended, "", false, "offscreen"), UiKind::Console);
  EXPECT_EQ(ChooseUi(M::Unattended, "qt", false, ""), UiKind::Qt);
  EXPECT_EQ(ChooseUi(M::Interactive, "console", true, ""), UiKind::Console);
  EXPECT_EQ(ChooseUi(M::Interactive, "", false, "offscreen"), UiKind::Qt);
  EXPECT_EQ(ChooseUi(M::Preset, "", false, ""), UiKind::Console);
}

// Answers the next message box once it is up, noting "title|text|icon|buttons"
// and whether the GUI thread shows it.
void AnswerNextBox(QString& seen, QMessageBox::StandardButton press) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = QString("%1|%2|%3|%4|%5")
               .arg(box->windowTitle(), box->text())
               .arg(box->icon())
               .arg(box->standardButtons().toInt())
               .arg(box->thread() == qApp->thread() ? "gui" : "worker");
    box->button(press)->click();
    timer->deleteLater();
  });
  timer->start(20);
}

TEST(QtUiTest, BoxesAskedForByAWorkerAreShownByTheGuiThread) {
  QtUi ui(OpenTextEditor);
  QString seen;
  AnswerNextBox(seen, QMessageBox::No);
  Answer answer = Answer::Ok;
  EXPECT_TRUE(RunInBackground(nullptr, "Working", [&] {
    answer = ui.message("Overwrite it?\r\nReally?", Icon::None, Buttons::YesNo, "");
    return true;
  }));
  EXPECT_EQ(answer, Answer::No);
  EXPECT_EQ(seen, QString("VORN Zurevazidu|Overwrite it?\nReally?|%1|%2|gui")
                      .arg(QMessageBox::NoIcon)
                      .arg((QMessageBox::Yes | QMessageBox::No).toInt()));
  AnswerNextBox(seen, QMessageBox::Ok);
  ui.exclaim("Can not convert to X", "Invalid Format");
  EXPECT_EQ(seen, QString("Invalid Format|Can not convert to X|%1|%2|gui")
                      .arg(QMessageBox::Warning)
                      .arg(QMessageBox::Ok));
}

// A long run keeps the event loop turning (or the watcher could not press
// Cancel) and shows a determinate bar that follows it; Cancel stops the run
// at its next step. A question asked during a run, in front of the busy
// window: tests/scenarios/translate-errors.sh.
TEST(QtUiTest, LongWorkShowsItsProgressAndCancelStopsItAtTheNextStep) {
  int seenMaximum = -1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* busy = qobject_cast<BusyProgress*>(w);
      if (!busy || !busy->isVisible() || busy->value() < 100) continue;
      seenMaximum = busy->maximum();
      for (auto* button : busy->findChildren<QAbstractButton*>())
        if (button->text() == "Cancel") button->click();
    }
  });
  watch.start(20);
  int steps = 0;
  QThread* worker = nullptr;
  QtUi ui;
  EXPECT_THROW(RunInBackground(nullptr, "Translating...",
                               [&] {
                                 worker = QThread::currentThread();
                                 for (; steps < 100000; ++steps) {
                                   ui.progress()->step(RunStage::Reading, steps, 1000);
                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                 }
                                 return true;
                               }),
               RunCancelled);
  EXPECT_NE(worker, qApp->thread());
  EXPECT_EQ(seenMaximum, 1000);  // seen at 100 steps or later
  EXPECT_LT(steps, 100000);
  // Outside a background run the UI has no window to report to.
  EXPECT_NO_THROW(ui.progress()->step(RunStage::Writing, 1, 2));

  // An error raised by the work reaches the caller on the GUI thread.
  EXPECT_THROW(RunInBackground(nullptr, "Translating...",
                               []() -> bool { throw std::runtime_error("disk full"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace zv
