#pragma once
// TComm: the serial component through which every byte to and from the instrument passes. It owns one
// port, a reader thread and a writer thread. WriteCommData queues a copy for the writer and returns at
// once; received bytes reach the main thread through OnReceiveData, in the chunks in which the line
// delivered them: at most 2048 bytes, cut by ReadIntervalTimeout milliseconds of silence. The component
// knows nothing of frames.
//
// Threads: StartComm, StopComm, WriteCommData and the property setters belong to the main thread. The
// worker threads touch no shared state: they post every chunk and notice through MainThread(), and
// the events run there, in order, only while the main thread pumps (its idle loop or DelayMs). A
// notice still queued when the component is destroyed is dropped.
//
// On POSIX: the port is opened with O_NOCTTY and used exclusively (TIOCEXCL and an advisory lock); the
// line runs raw at BaudRate with ByteSize, Parity and StopBits, CTS/RTS flow control when Outx_CtsFlow
// or RtsHandshake, XON/XOFF from their flags and characters, DTR and RTS raised or dropped by their
// modes. Settings without a termios counterpart (DSR flow and sensitivity, DTR handshake, RTS toggle,
// XON/XOFF limits, parity-error replacement, the total read and write time-outs of the writer) are kept
// and reported but change nothing on the line. Line errors and carrier/ring changes are reported where
// the driver counts them (TIOCGICOUNT; a pseudo-terminal counts none).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Raised by StartComm only; the message is one of the seven texts of the component.
class ECommsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TDtrControl { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };
enum class TByteSize { _5, _6, _7, _8 };
enum class TParity { None, Odd, Even, Mark, Space };
enum class TStopBits { _1, _1_5, _2 };

// The comm state, applied as a whole.
struct TCommState {
    std::uint32_t BaudRate = 9600;
    bool ParityCheck = false;
    bool Outx_CtsFlow = false;
    bool Outx_DsrFlow = false;
    TDtrControl DtrControl = TDtrControl::DtrEnable;
    bool DsrSensitivity = false;
    bool TxContinueOnXoff = true;
    bool Outx_XonXoffFlow = true;
    bool Inx_XonXoffFlow = true;
    bool ReplaceWhenParityError = false;
    bool IgnoreNullChar = false;  // received NUL bytes are discarded
    TRtsControl RtsControl = TRtsControl::RtsEnable;
    std::uint16_t XonLimit = 500;
    std::uint16_t XoffLimit = 500;
    TByteSize ByteSize = TByteSize::_8;
    TParity Parity = TParity::None;
    TStopBits StopBits = TStopBits::_1;
    std::uint8_t XonChar = 17;
    std::uint8_t XoffChar = 19;
    std::uint8_t ReplacedChar = 0;
};

// Milliseconds. With ReadIntervalTimeout > 0 a chunk ends after that much silence; with 0 only a full
// chunk of 2048 bytes is delivered. A non-zero read total (multiplier x 2048 + constant) also ends a
// chunk that has been collecting for that long.
struct TCommTimeouts {
    std::uint32_t ReadIntervalTimeout = 100;
    std::uint32_t ReadTotalTimeoutMultiplier = 0;
    std::uint32_t ReadTotalTimeoutConstant = 0;
    std::uint32_t WriteTotalTimeoutMultiplier = 0;
    std::uint32_t WriteTotalTimeoutConstant = 0;
};

constexpr std::size_t kCommChunkSize = 2048;

// "COMn" (any case) names /dev/ttyS(n-1); a name starting with "/" is the device path itself; any other
// name is used as it stands.
std::string CommDevicePath(const std::string& commName);

class TComm {
public:
    TComm();
    // Stops the port when still open: the threads never outlive the component.
    ~TComm();
    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    // Opens the port named by CommName and starts both threads; throws ECommsError on failure, after
    // which the port is closed (except when it was already open) and StartComm may be called again.
    void StartComm();
    // Ends both threads, discards what is still to be received or sent and closes the port. Nothing
    // when closed.
    void StopComm();
    // Waits, at most Bound, until every block queued so far has left the program and the driver's
    // output queue is empty, so that a StopComm that follows loses none of it (a stop command to the
    // instrument, say). True when all went out in time, or when there is nothing to send; the threads
    // keep running either way.
    bool DrainWrites(std::chrono::milliseconds bound);
    // Queues a copy of len bytes for sending; false when the port is closed, len is 0 or the writer
    // has ended. True means queued, not sent. The caller's buffer may be reused at once.
    bool WriteCommData(const void* buffer, std::uint16_t len);

    bool IsOpen() const { return link_ != nullptr; }
    // True when no write is pending.
    bool SendDataEmpty() const;

    // Events, run on the main thread. Sender is the component.
    std::function<void(TComm& sender, const std::uint8_t* buffer, std::uint16_t bufferLength)> OnReceiveData;
    std::function<void(TComm& sender, std::uint32_t eventMask)> OnReceiveError;  // line error bits
    std::function<void(TComm& sender, std::uint32_t modemEvent)> OnModemStateChange;  // 8 carrier, 4 ring
    std::function<void(TComm& sender)> OnRequestHangup;  // a thread met an error, or the line hung up
    std::function<void(TComm& sender)> OnSendDataEmpty;  // the writer's queue drained after writing

    // Properties. CommName and Parity are stored and take effect at the next StartComm (Parity also at
    // the next application of the comm state); every other setter stores a changed value and, when
    // the port is open, applies the whole comm state or the time-outs again.
    const std::string& CommName() const { return commName_; }
    void SetCommName(const std::string& name) { commName_ = name; }
    TParity Parity() const { return state_.Parity; }
    void SetParity(TParity parity) { state_.Parity = parity; }

    std::uint32_t BaudRate() const { return state_.BaudRate; }
    void SetBaudRate(std::uint32_t v) { SetStateField(state_.BaudRate, v); }
    bool ParityCheck() const { return state_.ParityCheck; }
    void SetParityCheck(bool v) { SetStateField(state_.ParityCheck, v); }
    bool Outx_CtsFlow() const { return state_.Outx_CtsFlow; }
    void SetOutx_CtsFlow(bool v) { SetStateField(state_.Outx_CtsFlow, v); }
    bool Outx_DsrFlow() const { return state_.Outx_DsrFlow; }
    void SetOutx_DsrFlow(bool v) { SetStateField(state_.Outx_DsrFlow, v); }
    TDtrControl DtrControl() const { return state_.DtrControl; }
    void SetDtrControl(TDtrControl v) { SetStateField(state_.DtrControl, v); }
    bool DsrSensitivity() const { return state_.DsrSensitivity; }
    void SetDsrSensitivity(bool v) { SetStateField(state_.DsrSensitivity, v); }
    bool TxContinueOnXoff() const { return state_.TxContinueOnXoff; }
    void SetTxContinueOnXoff(bool v) { SetStateField(state_.TxContinueOnXoff, v); }
    bool Outx_XonXoffFlow() const { return state_.Outx_XonXoffFlow; }
    void SetOutx_XonXoffFlow(bool v) { SetStateField(state_.Outx_XonXoffFlow, v); }
    bool Inx_XonXoffFlow() const { return state_.Inx_XonXoffFlow; }
    void SetInx_XonXoffFlow(bool v) { SetStateField(state_.Inx_XonXoffFlow, v); }
    bool ReplaceWhenParityError() const { return state_.ReplaceWhenParityError; }
    void SetReplaceWhenParityError(bool v) { SetStateField(state_.ReplaceWhenParityError, v); }
    bool IgnoreNullChar() const { return state_.IgnoreNullChar; }
    void SetIgnoreNullChar(bool v) { SetStateField(state_.IgnoreNullChar, v); }
    TRtsControl RtsControl() const { return state_.RtsControl; }
    void SetRtsControl(TRtsControl v) { SetStateField(state_.RtsControl, v); }
    std::uint16_t XonLimit() const { return state_.XonLimit; }
    void SetXonLimit(std::uint16_t v) { SetStateField(state_.XonLimit, v); }
    std::uint16_t XoffLimit() const { return state_.XoffLimit; }
    void SetXoffLimit(std::uint16_t v) { SetStateField(state_.XoffLimit, v); }
    TByteSize ByteSize() const { return state_.ByteSize; }
    void SetByteSize(TByteSize v) { SetStateField(state_.ByteSize, v); }
    TStopBits StopBits() const { return state_.StopBits; }
    void SetStopBits(TStopBits v) { SetStateField(state_.StopBits, v); }
    std::uint8_t XonChar() const { return state_.XonChar; }
    void SetXonChar(std::uint8_t v) { SetStateField(state_.XonChar, v); }
    std::uint8_t XoffChar() const { return state_.XoffChar; }
    void SetXoffChar(std::uint8_t v) { SetStateField(state_.XoffChar, v); }
    std::uint8_t ReplacedChar() const { return state_.ReplacedChar; }
    void SetReplacedChar(std::uint8_t v) { SetStateField(state_.ReplacedChar, v); }

    std::uint32_t ReadIntervalTimeout() const { return timeouts_.ReadIntervalTimeout; }
    void SetReadIntervalTimeout(std::uint32_t v) { SetTimeoutField(timeouts_.ReadIntervalTimeout, v); }
    std::uint32_t ReadTotalTimeoutMultiplier() const { return timeouts_.ReadTotalTimeoutMultiplier; }
    void SetReadTotalTimeoutMultiplier(std::uint32_t v) { SetTimeoutField(timeouts_.ReadTotalTimeoutMultiplier, v); }
    std::uint32_t ReadTotalTimeoutConstant() const { return timeouts_.ReadTotalTimeoutConstant; }
    void SetReadTotalTimeoutConstant(std::uint32_t v) { SetTimeoutField(timeouts_.ReadTotalTimeoutConstant, v); }
    std::uint32_t WriteTotalTimeoutMultiplier() const { return timeouts_.WriteTotalTimeoutMultiplier; }
    void SetWriteTotalTimeoutMultiplier(std::uint32_t v) { SetTimeoutField(timeouts_.WriteTotalTimeoutMultiplier, v); }
    std::uint32_t WriteTotalTimeoutConstant() const { return timeouts_.WriteTotalTimeoutConstant; }
    void SetWriteTotalTimeoutConstant(std::uint32_t v) { SetTimeoutField(timeouts_.WriteTotalTimeoutConstant, v); }

private:
    struct TLink;     // the open port, shared with its threads
    struct TNotices;  // where the threads' notices go; outlives the component while notices are queued

    template <class T>
    void SetStateField(T& field, T value)
    {
        if (field == value) return;
        field = value;
        if (IsOpen()) ApplyCommState();
    }
    template <class T>
    void SetTimeoutField(T& field, T value)
    {
        if (field == value) return;
        field = value;
        if (IsOpen()) ApplyCommTimeouts();
    }
    void ApplyCommState();
    void ApplyCommTimeouts();

    std::string commName_ = "COM2";
    TCommState state_;
    TCommTimeouts timeouts_;
    std::shared_ptr<TNotices> notices_;
    std::shared_ptr<TLink> link_;  // null when closed
};
