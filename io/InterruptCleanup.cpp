#include "InterruptCleanup.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tarvex {

namespace {

enum SlotState : int { Free = 0, Filling = 1, Ready = 2 };

struct TemporarySlot {
    std::atomic<int> State{Free};
    char Path[PATH_MAX]{};
};

struct ChildSlot {
    std::atomic<int> State{Free};
    std::atomic<pid_t> Pid{0};
};

// Enough for every file one command writes at the same time; more only lose the removal on a
// signal, never a file.
std::array<TemporarySlot, 32> g_temporaries;
std::array<ChildSlot, 8> g_children;
std::atomic<std::atomic<bool>*> g_stopFlag{nullptr};
volatile std::sig_atomic_t g_signal = 0;

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");
static_assert(std::atomic<pid_t>::is_always_lock_free, "the handler reads the children's ids");
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free, "the handler reads the stop flag");

void CleanUp()
{
    for (auto& slot : g_temporaries) {
        if (slot.State.load() == Ready)
            ::unlink(slot.Path);
    }
    for (auto& slot : g_children) {
        if (slot.State.load() == Ready)
            ::kill(slot.Pid.load(), SIGTERM);
    }
}

extern "C" void OnInterrupt(int signal)
{
    const int savedErrno = errno;
    std::atomic<bool>* stop = g_stopFlag.load();
    if (stop != nullptr && g_signal == 0) {
        g_signal = signal;
        stop->store(true);
        errno = savedErrno;
        return;
    }
    CleanUp();
    // End by the same signal, with its default action: the parent (a shell, timeout) sees a
    // program killed by SIGTERM, not one that chose an exit status.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

template <typename Slots>
int Claim(Slots& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = Free;
        if (slots[i].State.compare_exchange_strong(expected, Filling))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void InstallInterruptCleanup(std::atomic<bool>* stopRequested)
{
    g_stopFlag.store(stopRequested);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Both signals blocked while the handler runs: a second one cannot interrupt the cleanup.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        // A shell runs a background job with SIGINT ignored; that choice is kept.
        if (old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void SetInterruptStopFlag(std::atomic<bool>* stopRequested) { g_stopFlag.store(stopRequested); }

int InterruptSignal() { return g_signal; }

int RegisterTemporaryFile(const char* path)
{
    if (path == nullptr || std::strlen(path) >= PATH_MAX)
        return -1;
    const int slot = Claim(g_temporaries);
    if (slot < 0)
        return -1;
    std::strcpy(g_temporaries[static_cast<std::size_t>(slot)].Path, path);
    g_temporaries[static_cast<std::size_t>(slot)].State.store(Ready);
    return slot;
}

void ForgetTemporaryFile(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_temporaries.size())
        g_temporaries[static_cast<std::size_t>(slot)].State.store(Free);
}

int RegisterChildProcess(pid_t child)
{
    const int slot = Claim(g_children);
    if (slot < 0)
        return -1;
    g_children[static_cast<std::size_t>(slot)].Pid.store(child);
    g_children[static_cast<std::size_t>(slot)].State.store(Ready);
    return slot;
}

void ForgetChildProcess(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_children.size())
        g_children[static_cast<std::size_t>(slot)].State.store(Free);
}

}  // namespace tarvex
