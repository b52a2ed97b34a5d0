#include "platform/hand_over.h"

#include <windows.h>

// Built into the portable library (its workers use it), the one file of platform/win32 there.
namespace platform {

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

PSRWLOCK srw(void*& lock) { return reinterpret_cast<PSRWLOCK>(&lock); }
PCONDITION_VARIABLE condition(void*& c) { return reinterpret_cast<PCONDITION_VARIABLE>(&c); }

}  // namespace

void HandOverMutex::lock() noexcept { AcquireSRWLockExclusive(srw(lock_)); }
bool HandOverMutex::try_lock() noexcept { return TryAcquireSRWLockExclusive(srw(lock_)) != 0; }
void HandOverMutex::unlock() noexcept { ReleaseSRWLockExclusive(srw(lock_)); }

void HandOverCondition::notify_one() noexcept { WakeConditionVariable(condition(condition_)); }
void HandOverCondition::notify_all() noexcept { WakeAllConditionVariable(condition(condition_)); }

// With no time limit the system's wait cannot fail.
void HandOverCondition::wait(std::unique_lock<HandOverMutex>& lock) noexcept {
  SleepConditionVariableSRW(condition(condition_), srw(lock.mutex()->lock_), INFINITE, 0);
}

}  // namespace platform
