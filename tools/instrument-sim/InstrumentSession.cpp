#include "InstrumentSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <stdexcept>

#include "PseudoTerminal.h"

// One piece of a reply as Loop writes it; pauseBefore counts from when the segment reaches the
// front of the queue, and a hangUp segment carries no bytes and ends the session when it comes
// due.
struct TInstrumentSession::TSegment {
    TSimBytes bytes;
    std::chrono::milliseconds pauseBefore{0};
    bool hangUp = false;
    bool held = false;  // waits for a release before its first byte
};

namespace {

// Any rate not listed falls back to B57600, the default rate of TSessionOptions.
speed_t SpeedOf(std::uint32_t rate)
{
    switch (rate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 115200: return B115200;
    default: return B57600;
    }
}

}  // namespace

TInstrumentSession::TInstrumentSession(TSessionOptions options)
    : options_(std::move(options)), instrument_(options_.instrument)
{
    // With no device path the session talks on the master of its own pseudo-terminal, which pty_
    // owns and closes; the program opens the slave path.
    if (options_.devicePath.empty()) {
        pty_ = std::make_unique<TPseudoTerminal>();
        fd_ = pty_->MasterFd();
        devicePath_ = pty_->SlavePath();
    } else {
        fd_ = ::open(options_.devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error("cannot open " + options_.devicePath);
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            // CLOCAL ignores the modem control lines and CREAD enables the receiver; if tcgetattr
            // fails the line keeps its settings.
            t.c_cflag |= CLOCAL | CREAD;
            ::cfsetspeed(&t, SpeedOf(options_.baudRate));
            ::tcsetattr(fd_, TCSANOW, &t);
        }
        devicePath_ = options_.devicePath;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // stopFd_ is only polled, never read, so once written it stays readable.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    releaseFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TInstrumentSession::~TInstrumentSession()
{
    // The thread stops before any descriptor closes, so the loop never polls a closed one; a
    // pseudo-terminal master is closed by pty_, not here.
    Stop();
    if (!pty_ && fd_ >= 0) ::close(fd_);
    if (stopFd_ >= 0) ::close(stopFd_);
    if (releaseFd_ >= 0) ::close(releaseFd_);
}

void TInstrumentSession::Start()
{
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
}

void TInstrumentSession::Stop()
{
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
}

void TInstrumentSession::Release()
{
    const std::uint64_t one = 1;
    // Adds one to the eventfd count; a release sent before any hold reaches the front is kept for
    // the next one.
    [[maybe_unused]] ssize_t n = ::write(releaseFd_, &one, sizeof one);
}

TInstrumentStats TInstrumentSession::Stats() const
{
    std::lock_guard lock(mutex_);
    return instrument_.Stats();
}

TInstrument TInstrumentSession::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return instrument_;
}

// The callback runs under mutex_, so it falls between two Receive or Tick calls; std::mutex is not
// recursive, so it must not call Stats, Snapshot or Change.
void TInstrumentSession::Change(const std::function<void(TInstrument&)>& change)
{
    std::lock_guard lock(mutex_);
    change(instrument_);
}

// Faults whose code matches the reply's first byte apply in the order of options_.faults, and an
// empty reply matches code 0; each cut offset is clamped to the reply's length at that point.
void TInstrumentSession::Enqueue(TSimBytes reply, std::vector<TSegment>& out)
{
    std::optional<std::size_t> hangUpAt;
    struct TCut {
        std::size_t at;
        std::chrono::milliseconds pause;
        bool hold;
        bool operator<(const TCut& other) const { return at < other.at; }
    };
    std::vector<TCut> cuts;
    const std::uint8_t code = reply.empty() ? 0 : reply[0];
    for (const TFault& fault : options_.faults) {
        if (fault.code != code) continue;
        switch (fault.kind) {
        case TFault::TKind::CorruptChecksum:
            if (!reply.empty()) reply.back() = static_cast<std::uint8_t>(~reply.back());
            break;
        case TFault::TKind::Drop: {
            const std::size_t from = std::min(fault.offset, reply.size());
            reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(from),
                        reply.begin() + static_cast<std::ptrdiff_t>(std::min(reply.size(), from + fault.count)));
            break;
        }
        case TFault::TKind::Cut: reply.resize(std::min(reply.size(), fault.count)); break;
        case TFault::TKind::Delay: cuts.push_back({std::min(fault.offset, reply.size()), fault.pause, false}); break;
        case TFault::TKind::Garbage: {
            // Seeded by the reply's length, so the same reply always gets the same garbage.
            std::mt19937 random(static_cast<std::uint32_t>(reply.size()));
            TSimBytes garbage(fault.count);
            for (auto& byte : garbage) byte = static_cast<std::uint8_t>(random());
            out.push_back({std::move(garbage), {}, false, false});
            // A cut at 0 sends no bytes, so its pause falls between the garbage and the reply's
            // first byte.
            cuts.push_back({0, fault.pause, false});
            break;
        }
        case TFault::TKind::HangUp: hangUpAt = std::min(fault.offset, reply.size()); break;
        }
    }
    for (const THold& hold : options_.holds)
        if (hold.code == code) cuts.push_back({std::min(hold.offset, reply.size()), {}, true});
    // Stable, so cuts at one offset keep their order.
    std::stable_sort(cuts.begin(), cuts.end());
    std::size_t from = 0;
    std::chrono::milliseconds pause{0};
    bool held = false;
    // A cut at an offset already reached emits nothing, so its pause adds to the next segment:
    // Delays of 100 and 50 ms at offset 3 of a 10-byte reply send bytes 0 to 2 at once and bytes 3
    // to 9 after 150 ms.
    auto emit = [&](std::size_t to) {
        if (to <= from) return;
        out.push_back({TSimBytes(reply.begin() + static_cast<std::ptrdiff_t>(from), reply.begin() + static_cast<std::ptrdiff_t>(to)), pause, false, held});
        pause = std::chrono::milliseconds(0);
        held = false;
        from = to;
    };
    for (const TCut& cut : cuts) {
        // Cuts past the hang-up point are skipped; one exactly at it still adds its pause and hold
        // to the hang-up segment.
        if (hangUpAt && cut.at > *hangUpAt) break;
        emit(cut.at);
        pause += cut.pause;
        held = held || cut.hold;
    }
    if (hangUpAt) {
        emit(*hangUpAt);
        out.push_back({{}, pause, true, held});
        return;
    }
    emit(reply.size());
}

void TInstrumentSession::Loop()
{
    std::deque<TSegment> queue;
    std::optional<TSimClock::time_point> frontDue;
    std::size_t written = 0;  // of the front segment
    // Releases received but not yet spent on a held segment.
    std::uint64_t releases = 0;
    TSimBytes input(4096);

    auto take = [&](std::vector<TSimBytes> replies) {
        std::vector<TSegment> segments;
        for (TSimBytes& reply : replies) {
            if (options_.verbose) std::fprintf(stderr, "reply %s(%zu bytes)\n", sim::HexText({reply.data(), std::min<std::size_t>(reply.size(), 8)}).c_str(), reply.size());
            Enqueue(std::move(reply), segments);
        }
        for (TSegment& segment : segments) queue.push_back(std::move(segment));
    };

    for (;;) {
        const TSimClock::time_point now = TSimClock::now();
        // The pause starts when the segment becomes the front, so a Delay counts from the end of
        // the previous segment.
        if (!queue.empty() && !frontDue) frontDue = now + queue.front().pauseBefore;
        if (!queue.empty() && queue.front().held && releases > 0) {
            queue.front().held = false;
            --releases;
        }
        const bool writable = !queue.empty() && !queue.front().held && now >= *frontDue;
        std::optional<TSimClock::time_point> wake;
        {
            std::lock_guard lock(mutex_);
            wake = instrument_.NextTick();
        }
        // A held front adds no wake time; only a release on releaseFd_ moves it on.
        if (!queue.empty() && !writable && !queue.front().held) wake = wake ? std::min(*wake, *frontDue) : *frontDue;
        int timeoutMs = -1;
        // Rounded up so the loop does not wake early and spin, at most 1000 ms; with nothing due
        // the poll waits without a timeout.
        if (wake) timeoutMs = static_cast<int>(std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count(), 0, 1000));

        // The thread ends here: queued segments are dropped and nothing more is answered.
        if (writable && queue.front().hangUp) {
            hungUp_ = true;
            if (pty_) pty_->HangUp();
            return;
        }
        pollfd fds[3] = {{stopFd_, POLLIN, 0}, {fd_, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0}, {releaseFd_, POLLIN, 0}};
        // An interrupted poll only repeats the pass; any other failure ends the thread.
        if (::poll(fds, 3, timeoutMs) < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) return;
        if (fds[2].revents & POLLIN) {
            std::uint64_t count = 0;
            // One read takes every release sent since the last read, as the eventfd count.
            if (::read(releaseFd_, &count, sizeof count) == sizeof count) releases += count;
        }

        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(fd_, input.data(), input.size());
            if (n > 0) {
                std::lock_guard lock(mutex_);
                // A fresh time, since the poll may have waited since now was taken.
                take(instrument_.Receive(input.data(), static_cast<std::size_t>(n), TSimClock::now()));
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            ::poll(nullptr, 0, 20);  // no program on the line: wait for one without spinning
        }
        {
            std::lock_guard lock(mutex_);
            // Tick runs on every pass, whatever woke the poll.
            take(instrument_.Tick(TSimClock::now()));
        }
        // At most one write per pass; the segment leaves only when all its bytes are out, and
        // clearing frontDue starts the next pause from then.
        if (writable && (fds[1].revents & POLLOUT)) {
            TSegment& front = queue.front();
            const ssize_t n = ::write(fd_, front.bytes.data() + written, front.bytes.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (written >= front.bytes.size()) {
                queue.pop_front();
                frontDue.reset();
                written = 0;
            }
        }
    }
}
