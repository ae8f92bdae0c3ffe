/*
 * Runs a caller's work on a worker thread while the GUI thread spins a local event loop, and shows
 * a modal progress window that appears only after a delay. The worker reports through a
 * thread-local RunProgress pointer into atomic counters, which the window polls on a timer.
 * SharedProgress::step also throws RunCancelled once Cancel has asked to stop. BusyPause and
 * UserWait hide busy windows and lift override cursors while a dialog waits for the user, then
 * restore them when destroyed. Pauses nest: each pause() needs one matching resume().
 */
#include "platform/qt/BackgroundRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "platform/Ui.h"

namespace zv {

namespace {
constexpr int kShowProgressAfterMs = 400;
constexpr int kFollowEveryMs = 100;
// Set only on the worker thread and only while work() runs, so CurrentRunProgress returns null on
// every other thread.
thread_local RunProgress* t_runProgress = nullptr;
}  // namespace

void SharedProgress::step(RunStage stage, std::uintmax_t done, std::uintmax_t total) {
  stage_ = static_cast<int>(stage);
  // done is clamped to total before scaling, so done 3 of total 8 gives 3*1000/8 = 375; a total of
  // 0 gives 0 instead of dividing by zero.
  permille_ =
      total == 0 ? 0 : static_cast<int>(std::min<std::uintmax_t>(done, total) * 1000 / total);
  // The step is stored before the stop check, so the window still shows where the run stopped; a
  // stop is noticed only at the worker's next step call.
  if (stop_) throw RunCancelled{};
}

RunProgress* CurrentRunProgress() {
  return t_runProgress;
}

BusyProgress::BusyProgress(const QString& label, QWidget* owner, SharedProgress* progress)
    : QProgressDialog(label, QString(), 0, 0, owner), label_(label), progress_(progress) {
  setObjectName("frmBusy");
  setWindowTitle(kAppTitle);
  // Wide enough for the whole title beside the title bar's buttons.
  setMinimumWidth(
      QFontMetrics(QApplication::font("QWorkspaceTitleBar")).horizontalAdvance(windowTitle()) +
      160);
  setWindowModality(Qt::WindowModal);
  if (progress_) {
    setCancelButtonText("Cancel");
    connect(this, &QProgressDialog::canceled, this, [this] {
      progress_->requestStop();
      setLabelText(label_ + "\nStopping at the next point...");
    });
    connect(&follow_, &QTimer::timeout, this, &BusyProgress::follow);
  } else {
    setCancelButton(nullptr);
  }
  // With both off, reaching the maximum neither hides nor resets the dialog; only
  // setRunning(false) hides it.
  setAutoClose(false);
  setAutoReset(false);
  // QProgressDialog shows itself after its own minimum duration: keep it
  // hidden until our timer says so.
  setMinimumDuration(std::numeric_limits<int>::max());
  reset();
  showLater_.setSingleShot(true);
  connect(&showLater_, &QTimer::timeout, this, [this] {
    // The delayed show is dropped if the run has ended or a pause is still active when the timer
    // fires.
    if (running_ && paused_ == 0) show();
  });
}

void BusyProgress::follow() {
  // Before the first step the range stays 0..0, which QProgressDialog draws as a busy bar; after
  // Cancel the "Stopping" label is left in place.
  if (!progress_ || progress_->stage() < 0 || wasCanceled()) return;
  if (maximum() != 1000) setRange(0, 1000);
  setValue(progress_->permille());
  const bool reading = progress_->stage() == static_cast<int>(RunStage::Reading);
  setLabelText(label_ + (reading ? "\nReading the input" : "\nWriting the output"));
}

void BusyProgress::startDelay() {
  showLater_.start(kShowProgressAfterMs);
}

void BusyProgress::setRunning(bool on) {
  running_ = on;
  if (on) {
    startDelay();
    if (progress_) follow_.start(kFollowEveryMs);
  } else {
    showLater_.stop();
    follow_.stop();
    hide();
  }
}

void BusyProgress::pause() {
  ++paused_;
  showLater_.stop();
  hide();
}

void BusyProgress::resume() {
  // Only the last of nested resumes restarts the delay, and only while running, so the window
  // comes back 400 ms after the last dialog has gone.
  if (paused_ > 0 && --paused_ == 0 && running_) startDelay();
}

BusyPause::BusyPause() {
  // Busy windows are found by scanning top-level widgets; the first one's parent becomes the owner
  // of the new dialog, else the active modal widget, else the active window.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* busy = qobject_cast<BusyProgress*>(w);
    if (!busy) continue;
    if (!owner_) owner_ = busy->parentWidget();
    busy->pause();
    paused_ << busy;
  }
  if (!owner_) owner_ = QApplication::activeModalWidget();
  if (!owner_) owner_ = QApplication::activeWindow();
}

BusyPause::~BusyPause() {
  for (BusyProgress* busy : paused_) busy->resume();
}

UserWait::UserWait() : owner_(pause_.owner()) {
  // Pops the whole override-cursor stack, prepending each so the list ends up bottom first; the
  // destructor pushes them back in that order and rebuilds the stack.
  while (const QCursor* cursor = QApplication::overrideCursor()) {
    cursors_.prepend(*cursor);
    QApplication::restoreOverrideCursor();
  }
}

UserWait::~UserWait() {
  for (const QCursor& cursor : cursors_) QApplication::setOverrideCursor(cursor);
  // A box closed together with the dialog under it (the save dialog's
  // overwrite question) can leave the keyboard with no window at all.
  const QWidget* active = QApplication::activeWindow();
  if (owner_ && owner_->isVisible() && !(active && active->isVisible())) owner_->activateWindow();
}

bool RunInBackground(QWidget* owner, const QString& label, const std::function<bool()>& work) {
  bool result = false;
  std::exception_ptr failure;
  SharedProgress shared;
  // result, failure and shared are captured by reference; they outlive the thread because this
  // function waits for it before returning.
  std::unique_ptr<QThread> thread(QThread::create([&] {
    t_runProgress = &shared;
    try {
      result = work();
    } catch (...) {
      failure = std::current_exception();
    }
    t_runProgress = nullptr;
  }));
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

  BusyProgress progress(label, owner, &shared);
  thread->start();
  progress.setRunning(true);
  // The finished signal is queued to this thread, so it cannot be missed.
  loop.exec();
  progress.setRunning(false);
  // Waits until the thread has returned before the QThread is destroyed, and before failure and
  // result are read.
  thread->wait();
  if (failure) std::rethrow_exception(failure);
  return result;
}

}  // namespace zv
