/*
 * A serial port component built on POSIX terminals. StartComm opens and locks the device, applies
 * the line settings, and starts a reader thread and a writer thread. Writes go into a queue under
 * a mutex and wake the writer through an eventfd. The reader cuts incoming bytes into chunks and
 * checks the driver's counters. Every notice is posted to the main thread through a shared
 * TNotices object. StopComm signals a second eventfd, joins both threads and drops the link, and
 * the destructor detaches TNotices so notices still queued are dropped.
 */
#include "SerialComm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "LineCounters.h"
#include "platform/MainThread.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class TNoticeKind { ReceivedData, LineError, Hangup, ModemChange, SendDataEmpty };

// value carries the error bits or the modem event; data is filled only for received data.
struct TNotice {
    TNoticeKind kind;
    std::uint32_t value = 0;
    std::vector<std::uint8_t> data;
};

// Setting -1 afterwards makes a second call harmless.
void CloseIfOpen(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Adds 1 to the eventfd counter. Nothing ever reads closeFd, so once signalled it stays readable
// for both threads.
void Signal(int eventFd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(eventFd, &one, sizeof one);
}

// A zero-timeout poll: it only looks and leaves the counter as it is.
bool Signalled(int eventFd)
{
    pollfd fd{eventFd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
}

// 9600 gives B9600 with known true; a rate not in the table, such as 14400, gives B0 with known
// false.
speed_t SpeedOf(std::uint32_t baudRate, bool& known)
{
    struct TRate {
        std::uint32_t rate;
        speed_t speed;
    };
    static constexpr TRate kRates[] = {
        {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const TRate& r : kRates)
        if (r.rate == baudRate) {
            known = true;
            return r.speed;
        }
    known = false;
    return B0;
}

// Discards what the driver still holds to send, so that closing the port never waits on it. What it
// has passed on is left alone: a pseudo-terminal's flush would also drop bytes on their way to the
// other side, which a drained close has promised to deliver.
void FlushUnsentOutput(int fd)
{
    int unsent = 0;
    // When the driver cannot report its queue, the flush happens anyway.
    if (::ioctl(fd, TIOCOUTQ, &unsent) != 0 || unsent > 0) ::tcflush(fd, TCOFLUSH);
}

// TIOCMBIS raises and TIOCMBIC drops the bits given in line.
void SetModemLine(int fd, int line, bool raised)
{
    ::ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &line);  // a device without modem lines refuses; no matter
}

}  // namespace

// Shared by the component and every posted notice, so it outlives the TComm that created it.
struct TComm::TNotices {
    TComm* comm = nullptr;  // null once the component is gone: queued notices are then dropped
    std::atomic<bool> sendDataEmpty{true};

    // The lambda keeps its own copy of the shared pointer, so self stays valid until the notice is
    // delivered.
    static void Post(const std::shared_ptr<TNotices>& self, TNotice notice)
    {
        MainThread().Post([self, notice = std::move(notice)] { self->Deliver(notice); });
    }

    void Deliver(const TNotice& notice)
    {
        // Set to null by the destructor; notices still waiting in the main thread end here.
        if (comm == nullptr) return;
        TComm& c = *comm;
        switch (notice.kind) {
        case TNoticeKind::ReceivedData:
            if (c.OnReceiveData)
                c.OnReceiveData(c, notice.data.data(), static_cast<std::uint16_t>(notice.data.size()));
            break;
        case TNoticeKind::LineError:
            if (c.OnReceiveError) c.OnReceiveError(c, notice.value);
            break;
        case TNoticeKind::Hangup:
            if (c.OnRequestHangup) c.OnRequestHangup(c);
            break;
        case TNoticeKind::ModemChange:
            if (c.OnModemStateChange) c.OnModemStateChange(c, notice.value);
            break;
        case TNoticeKind::SendDataEmpty:
            if (c.OnSendDataEmpty) c.OnSendDataEmpty(c);
            break;
        }
    }
};

// Everything one open port needs. link_ owns it; the threads hold a raw pointer, which stays valid
// because StopComm joins both threads before releasing link_.
struct TComm::TLink {
    int fd = -1;
    int closeFd = -1;  // signalled once by StopComm; ends both threads
    int wakeFd = -1;   // counts blocks queued for the writer
    std::shared_ptr<TNotices> notices;
    std::mutex queueMutex;
    std::deque<std::vector<std::uint8_t>> queue;
    bool writerAlive = false;  // under queueMutex once the writer runs
    std::atomic<std::uint32_t> readInterval{0};
    std::atomic<std::uint64_t> readTotal{0};
    std::atomic<bool> ignoreNull{false};
    std::thread reader;
    std::thread writer;

    // Closes descriptors only; the threads must already be joined, since destroying a joinable
    // std::thread terminates the program.
    ~TLink()
    {
        CloseIfOpen(wakeFd);
        CloseIfOpen(closeFd);
        CloseIfOpen(fd);
    }

    void Post(TNoticeKind kind, std::uint32_t value = 0) { TNotices::Post(notices, TNotice{kind, value, {}}); }

    enum class TWriteResult { Written, Stopping, Failed };

    void ReadLoop();
    void WriteLoop();
    TWriteResult WriteBlock(const std::vector<std::uint8_t>& block);
    void EndWriter();
    void WriterFailed();
};

// Collects received bytes into chunks of at most kCommChunkSize, cut by silence, and posts each.
void TComm::TLink::ReadLoop()
{
    std::array<std::uint8_t, kCommChunkSize> chunk;
    std::size_t count = 0;
    Clock::time_point lastByte;
    Clock::time_point collectStart;
    TLineCounters counters;
    // Read once at start; a device without counters gets no periodic poll.
    const bool counting = ReadLineCounters(fd, counters);
    constexpr int kCounterPollMs = 50;

    auto deliver = [&] {
        if (count == 0) return;
        TNotices::Post(notices, TNotice{TNoticeKind::ReceivedData, 0, std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count))});
        count = 0;
    };
    auto hangUp = [&] {
        deliver();  // what arrived before the line went down is still the caller's
        Post(TNoticeKind::Hangup);
    };
    // Rounded up and clamped to 0..60000 ms, so a deadline already passed polls without waiting.
    auto msUntil = [](Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    };

    for (;;) {
        const std::uint32_t interval = readInterval.load();
        const std::uint64_t total = readTotal.load();
        // -1 means wait with no limit, used when no chunk is pending and no counters are kept.
        int timeoutMs = -1;
        // The interval runs from the last byte, the total from the chunk's first byte. With an
        // interval of 20 ms, poll wakes no later than 20 ms after the last byte.
        if (count > 0 && interval > 0) timeoutMs = msUntil(lastByte + std::chrono::milliseconds(interval));
        if (count > 0 && total > 0) {
            const int totalLeft = msUntil(collectStart + std::chrono::milliseconds(total));
            timeoutMs = timeoutMs < 0 ? totalLeft : std::min(timeoutMs, totalLeft);
        }
        // With counters kept, poll wakes at least every 50 ms to check them.
        if (counting) timeoutMs = timeoutMs < 0 ? kCounterPollMs : std::min(timeoutMs, kCounterPollMs);

        pollfd fds[2] = {{closeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0) {
            if (errno == EINTR) continue;
            hangUp();
            return;
        }
        // The close event is checked before any data, so a pending chunk is never posted after a
        // stop.
        if (fds[0].revents != 0) return;  // stopping: the rest is discarded
        if (fds[1].revents & POLLIN) {
            // Reads only into the room left in chunk, so count never passes its size.
            const ssize_t n = ::read(fd, chunk.data() + count, chunk.size() - count);
            if (n > 0) {
                if (count == 0) collectStart = Clock::now();
                std::size_t kept = static_cast<std::size_t>(n);
                if (ignoreNull.load()) {
                    auto first = chunk.begin() + static_cast<std::ptrdiff_t>(count);
                    // Nulls are removed only from the new bytes: reading 41 00 42 keeps 41 42, so
                    // kept is 2.
                    kept = static_cast<std::size_t>(std::remove(first, first + n, std::uint8_t{0}) - first);
                }
                count += kept;
                lastByte = Clock::now();
                // A full chunk is posted at once, without waiting for silence.
                if (count == chunk.size()) deliver();
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                hangUp();  // end of file, or the device went away (EIO from an unplugged adapter)
                return;
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            hangUp();
            return;
        }

        const Clock::time_point now = Clock::now();
        // The timeout checks are repeated here because poll may have returned for data or counters
        // rather than for a deadline.
        if (count > 0 && ((interval > 0 && now - lastByte >= std::chrono::milliseconds(interval)) ||
                          (total > 0 && now - collectStart >= std::chrono::milliseconds(total))))
            deliver();

        TLineCounters latest;
        // The first comparison is against the readings taken when the loop started.
        if (counting && ReadLineCounters(fd, latest)) {
            const TLineNotices found = LineNoticesBetween(counters, latest);
            if (found.errorBits != 0) Post(TNoticeKind::LineError, found.errorBits);
            if (found.modemEvent != 0) Post(TNoticeKind::ModemChange, found.modemEvent);
            counters = latest;
        }
    }
}

// Writes the whole block. A failure is the caller's to report.
TComm::TLink::TWriteResult TComm::TLink::WriteBlock(const std::vector<std::uint8_t>& block)
{
    std::size_t done = 0;
    while (done < block.size()) {
        // The descriptor is non-blocking, so a write may take only part of the block.
        const ssize_t n = ::write(fd, block.data() + done, block.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 falls through to the poll, like EAGAIN.
        if (n < 0 && errno != EAGAIN) return TWriteResult::Failed;
        pollfd fds[2] = {{closeFd, POLLIN, 0}, {fd, POLLOUT, 0}};
        // Blocks until the port can take more or a stop is signalled.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return TWriteResult::Failed;
        if (fds[0].revents != 0) return TWriteResult::Stopping;
        // A hangup or error with no room to write is treated as a failure; with POLLOUT also set,
        // the next write decides.
        if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[1].revents & POLLOUT)) return TWriteResult::Failed;
    }
    return TWriteResult::Written;
}

// Under the queue's lock, as WriteCommData checks it: a write either lands in the queue while the
// writer still takes blocks, or is refused; none is queued for a writer that has gone.
void TComm::TLink::EndWriter()
{
    {
        std::lock_guard lock(queueMutex);
        writerAlive = false;
        queue.clear();
        notices->sendDataEmpty = true;
    }
    FlushUnsentOutput(fd);
}

// The notice goes out only once no write can be queued any more: a handler that writes on it is
// refused rather than left with bytes nobody sends.
void TComm::TLink::WriterFailed()
{
    EndWriter();
    Post(TNoticeKind::Hangup);
}

void TComm::TLink::WriteLoop()
{
    // Starting true posts one SendDataEmpty as soon as the writer finds the queue empty.
    bool noticeDue = true;  // the writer reports once when it starts idle
    for (;;) {
        std::vector<std::uint8_t> block;
        bool got = false;
        {
            std::lock_guard lock(queueMutex);
            if (!queue.empty()) {
                block = std::move(queue.front());
                queue.pop_front();
                got = true;
            } else {
                // Set under the lock, after the last block taken was written, so it cannot
                // overwrite a false set by WriteCommData for a newer block.
                notices->sendDataEmpty = true;
            }
        }
        if (got) {
            // Checked before each block, so blocks still queued at a stop are not written.
            const TWriteResult result = Signalled(closeFd) ? TWriteResult::Stopping : WriteBlock(block);
            if (result == TWriteResult::Failed) {
                WriterFailed();
                return;
            }
            if (result == TWriteResult::Stopping) {
                EndWriter();
                return;
            }
            // Every written block makes the next empty queue post a notice.
            noticeDue = true;
            continue;
        }
        if (noticeDue) Post(TNoticeKind::SendDataEmpty);
        pollfd fds[2] = {{closeFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            WriterFailed();
            return;
        }
        if (fds[0].revents != 0) {
            EndWriter();
            return;
        }
        // One read resets the eventfd counter, however many writes signalled it.
        std::uint64_t queued = 0;
        [[maybe_unused]] ssize_t got8 = ::read(wakeFd, &queued, sizeof queued);
        // A wake that finds the queue already empty posts no second notice.
        noticeDue = false;
    }
}

// "COM1" gives /dev/ttyS0 and "com12" gives /dev/ttyS11. "COM0", "COM1234" and names without the
// prefix are returned unchanged, and absolute paths pass through as they are.
std::string CommDevicePath(const std::string& commName)
{
    if (!commName.empty() && commName[0] == '/') return commName;
    const bool comPrefix = commName.size() > 3 && std::toupper(static_cast<unsigned char>(commName[0])) == 'C' &&
                           std::toupper(static_cast<unsigned char>(commName[1])) == 'O' &&
                           std::toupper(static_cast<unsigned char>(commName[2])) == 'M';
    const std::string digits = comPrefix ? commName.substr(3) : std::string();
    const bool number = !digits.empty() && digits.size() <= 3 &&
                        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (number && std::stoi(digits) >= 1) return "/dev/ttyS" + std::to_string(std::stoi(digits) - 1);
    return commName;
}

TComm::TComm() : notices_(std::make_shared<TNotices>())
{
    notices_->comm = this;
}

// The threads are joined first, so no new notice can be posted after comm is cleared.
TComm::~TComm()
{
    StopComm();
    notices_->comm = nullptr;
}

bool TComm::SendDataEmpty() const { return notices_->sendDataEmpty; }

void TComm::StartComm()
{
    // The messages of these exceptions are the component's fixed texts.
    if (link_) throw ECommsError("This serial port already opened");

    auto link = std::make_shared<TLink>();
    link->notices = notices_;
    // Non-blocking, so both threads wait in poll rather than in read or write.
    link->fd = ::open(CommDevicePath(commName_).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (link->fd < 0) throw ECommsError("Error opening serial port");
    // Not shared: a port another program (or another component) holds cannot be opened.
    if (::flock(link->fd, LOCK_EX | LOCK_NB) != 0) throw ECommsError("Error opening serial port");
    struct stat info {};
    // Only character devices are accepted.
    if (::fstat(link->fd, &info) != 0 || !S_ISCHR(info.st_mode)) throw ECommsError("File handle is not a comm handle ");
    termios probe{};
    // tcgetattr fails on anything that is not a terminal.
    if (::tcgetattr(link->fd, &probe) != 0) throw ECommsError("Cannot setup comm buffer");
    ::ioctl(link->fd, TIOCEXCL);

    ::tcflush(link->fd, TCIOFLUSH);
    notices_->sendDataEmpty = true;
    // Set before the two Apply calls, which reach the port through link_.
    link_ = link;
    ApplyCommTimeouts();
    ApplyCommState();

    link->closeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    link->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Resetting link_ is enough: the descriptor closes in ~TLink once the local pointer also goes.
    if (link->closeFd < 0 || link->wakeFd < 0) {
        link_.reset();
        throw ECommsError("Unable to create event");
    }
    try {
        // Captures a raw pointer; the object lives as long as link_ owns it and StopComm has not
        // returned.
        link->reader = std::thread([raw = link.get()] { raw->ReadLoop(); });
    } catch (const std::system_error&) {
        link_.reset();
        throw ECommsError("Unable to create read thread");
    }
    try {
        // Set before the thread starts, so WriteCommData can queue as soon as StartComm returns.
        link->writerAlive = true;
        link->writer = std::thread([raw = link.get()] { raw->WriteLoop(); });
    } catch (const std::system_error&) {
        // The reader is already running: the close event ends it, and it must be joined before the
        // link is destroyed.
        link->writerAlive = false;
        Signal(link->closeFd);
        link->reader.join();
        link_.reset();
        throw ECommsError("Unable to create write thread");
    }
}

void TComm::StopComm()
{
    if (!link_) return;
    TLink& link = *link_;
    // The order matters: signal both threads, drop unread input, join the reader, discard unsent
    // output so the writer is not left waiting, then join the writer and release the link.
    Signal(link.closeFd);
    ::tcflush(link.fd, TCIFLUSH);
    link.reader.join();
    FlushUnsentOutput(link.fd);
    notices_->sendDataEmpty = true;
    link.writer.join();
    link_.reset();
}

bool TComm::DrainWrites(std::chrono::milliseconds bound)
{
    // A closed port has nothing left to send.
    if (!link_) return true;
    const Clock::time_point deadline = Clock::now() + bound;
    for (;;) {
        // The writer sets this once its queue is empty and the last block it took is written.
        int unsent = 0;
        // Done when the writer is idle and the driver's output queue is empty; a driver that
        // cannot report counts as empty.
        if (notices_->sendDataEmpty && (::ioctl(link_->fd, TIOCOUTQ, &unsent) != 0 || unsent == 0)) return true;
        if (Clock::now() >= deadline) return false;
        // Checks every 2 ms until the bound runs out.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool TComm::WriteCommData(const void* buffer, std::uint16_t len)
{
    // Refused when the port is closed, the length is 0 or the buffer is null.
    if (!link_ || len == 0 || buffer == nullptr) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    {
        std::lock_guard lock(link_->queueMutex);
        // Checked under the same lock that EndWriter takes, so a block is never queued for a
        // writer that has ended.
        if (!link_->writerAlive) return false;
        link_->queue.emplace_back(bytes, bytes + len);
        notices_->sendDataEmpty = false;
    }
    // The wake comes after the unlock, so the writer never wakes only to block on the mutex.
    Signal(link_->wakeFd);
    return true;
}

void TComm::ApplyCommState()
{
    // Needs an open port, as StartComm provides.
    const int fd = link_->fd;
    // Read by the reader thread on each read.
    link_->ignoreNull = state_.IgnoreNullChar;
    termios t{};
    // If the attributes cannot be read, nothing else is applied, though the null setting above
    // already holds.
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfmakeraw(&t);
    // Every field set below is cleared first, so earlier settings never remain.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CLOCAL | CREAD;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[static_cast<int>(state_.ByteSize)];
    switch (state_.Parity) {
    case TParity::None: break;
    case TParity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case TParity::Even: t.c_cflag |= PARENB; break;
    case TParity::Mark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case TParity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    // Every value other than one stop bit selects two.
    if (state_.StopBits != TStopBits::_1) t.c_cflag |= CSTOPB;
    // CTS output flow and RTS handshaking both map to the same hardware flow flag.
    if (state_.Outx_CtsFlow || state_.RtsControl == TRtsControl::RtsHandshake) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    if (state_.ParityCheck) t.c_iflag |= INPCK;
    if (state_.Outx_XonXoffFlow) t.c_iflag |= IXON;
    if (state_.Inx_XonXoffFlow) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = state_.XonChar;
    t.c_cc[VSTOP] = state_.XoffChar;
    // A read returns as soon as one byte is there, with no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    bool known = false;
    const speed_t speed = SpeedOf(state_.BaudRate, known);
    if (known) ::cfsetspeed(&t, speed);  // an unknown rate keeps the line's current one
    ::tcsetattr(fd, TCSANOW, &t);

    // In handshake mode DTR is left as the driver holds it; otherwise it is raised for enable and
    // dropped for disable.
    if (state_.DtrControl != TDtrControl::DtrHandshake)
        SetModemLine(fd, TIOCM_DTR, state_.DtrControl == TDtrControl::DtrEnable);
    // Any other RTS mode leaves the line as it is; handshaking is carried by CRTSCTS above.
    if (state_.RtsControl == TRtsControl::RtsEnable || state_.RtsControl == TRtsControl::RtsDisable)
        SetModemLine(fd, TIOCM_RTS, state_.RtsControl == TRtsControl::RtsEnable);
}

void TComm::ApplyCommTimeouts()
{
    // Both values are atomics the reader loads on each pass, so new timeouts apply on its next
    // wait.
    link_->readInterval = timeouts_.ReadIntervalTimeout;
    // The total is the multiplier for a full chunk plus the constant; a multiplier of 2 with a
    // constant of 100 gives 2·kCommChunkSize + 100 ms.
    link_->readTotal = static_cast<std::uint64_t>(timeouts_.ReadTotalTimeoutMultiplier) * kCommChunkSize +
                       timeouts_.ReadTotalTimeoutConstant;
}
