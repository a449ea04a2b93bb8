#pragma once
// Re-entry protection of the device operations, one lock the application
// owns. The operations run on the GUI thread and let the message queue run
// in the middle; the window's input gate keeps the operator's clicks out
// then, and anything else that starts an operation meanwhile (a timer, a
// second caller) finds the lock held: it does nothing and is refused.
namespace quenlet {

class OperationLock {
 public:
  // An operation is running (run sequences and Exit look at this too).
  bool Busy() const { return busy_; }

 private:
  friend class OperationGuard;
  bool busy_ = false;
};

// Holds the lock for one operation, when it was free.
class OperationGuard {
 public:
  explicit OperationGuard(OperationLock& lock) : lock_(lock), acquired_(!lock.busy_) {
    if (acquired_) lock_.busy_ = true;
  }
  ~OperationGuard() {
    if (acquired_) lock_.busy_ = false;
  }
  OperationGuard(const OperationGuard&) = delete;
  OperationGuard& operator=(const OperationGuard&) = delete;

  bool Acquired() const { return acquired_; }

 private:
  OperationLock& lock_;
  bool acquired_;
};

}  // namespace quenlet
