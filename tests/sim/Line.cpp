#include "tests/sim/Line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

// The kernel's own terminal structure is the only one that holds any rate as a plain number.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace sim {
namespace {

// A pseudo-terminal has no timing, so frames are told apart by their length. Only an unfinished one ends by
// silence.
constexpr auto kEndOfFragment = 50ms;
constexpr int kBitsPerByte = 10; // with the start and the stop bit

int Checked(int result, const char* what)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return result;
}

// Over a frame with its CRC, this gives 0.
std::uint16_t Crc(const Bytes& bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

std::size_t RequestLength(const Bytes& start)
{
    return start.size() >= 7 && (start[1] & 0x7F) == 16 ? 9 + start[6] : 8;
}

termios2 Settings(int terminal)
{
    termios2 settings{};
    Checked(ioctl(terminal, TCGETS2, &settings), "TCGETS2");
    return settings;
}

} // namespace

std::string Frame::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size() - (intact ? 2 : 0); ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += digits;
    }
    return text;
}

Line::Line()
{
    std::string pattern = std::filesystem::temp_directory_path() / "zrk-line-XXXXXX";
    Checked(mkdtemp(pattern.data()) ? 0 : -1, "mkdtemp");
    folder = pattern;
    wakeEvent = Checked(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "eventfd");
    Plug();
    thread = std::thread([this] { Run(); });
}

Line::~Line()
{
    {
        const std::lock_guard lock(mutex);
        ending = true;
    }
    Wake();
    thread.join();
    CloseTerminal();
    close(wakeEvent);
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);
}

void Line::AddNode(int id, const std::string& model, int baudRate)
{
    const auto lock = CatchUp();
    if (id < 1 || id > 16 || nodes.contains(id))
        throw std::invalid_argument("A node needs a free id from 1 to 16.");
    nodes.try_emplace(id, id, model).first->second.baudRate = baudRate;
}

void Line::RemoveNode(int id)
{
    const auto lock = CatchUp();
    nodes.erase(id);
}

std::vector<Frame> Line::Frames()
{
    const auto lock = CatchUp();
    return frames;
}

std::vector<std::string> Line::TakeFrameTexts()
{
    const auto lock = CatchUp();
    std::vector<std::string> texts;
    for (const Frame& frame : std::exchange(frames, {}))
        texts.push_back(frame.Text());
    return texts;
}

void Line::Misbehave(Misbehaviour misbehaviour)
{
    const auto lock = CatchUp();
    misbehaviours.push_back(std::move(misbehaviour));
}

void Line::Behave()
{
    const auto lock = CatchUp();
    misbehaviours.clear();
}

void Line::SendNoise(const Bytes& bytes)
{
    const auto lock = CatchUp();
    const auto now = Clock::now();
    outgoing.push_back({now, bytes});
    if (wireTime)
        lineFreeAt = std::max(lineFreeAt.value_or(now), now);
    Transmit();
}

void Line::TakeWireTime(bool on)
{
    const auto lock = CatchUp();
    wireTime = on;
    lineFreeAt.reset();
}

void Line::Unplug()
{
    const auto lock = CatchUp();
    CloseTerminal();
}

void Line::Plug()
{
    const auto lock = CatchUp();
    if (master >= 0)
        return;
    constexpr int kFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    master = Checked(posix_openpt(kFlags), "posix_openpt");
    Checked(unlockpt(master), "unlockpt");
    char name[64];
    Checked(ptsname_r(master, name, sizeof name) == 0 ? 0 : -1, "ptsname_r");
    slave = Checked(open(name, kFlags), name);

    // Raw from the start: a terminal that echoes would hand a late reply back to the nodes.
    termios2 settings = Settings(slave);
    settings.c_iflag = settings.c_oflag = settings.c_lflag = 0;
    Checked(ioctl(slave, TCSETS2, &settings), "TCSETS2");
    std::filesystem::create_symlink(name, Path());
}

void Line::Stall(bool stalled)
{
    const auto lock = CatchUp();
    Checked(ioctl(slave, TCXONC, stalled ? TCOOFF : TCOON), "TCXONC");
}

// The thread is woken because the caller may change what it waits for.
std::unique_lock<std::mutex> Line::CatchUp()
{
    std::unique_lock lock(mutex);
    Listen();
    Wake();
    return lock;
}

void Line::Run()
{
    std::unique_lock lock(mutex);
    while (!ending) {
        pollfd watched[] = {{wakeEvent, POLLIN, 0}, {master, POLLIN, 0}};
        // To the moment at which the next reply is due, so that it leaves on time.
        Clock::duration sleep = heard.empty() ? Clock::duration(1s) : Clock::duration(1ms);
        if (!outgoing.empty())
            sleep = std::clamp(outgoing.front().due - Clock::now(), Clock::duration::zero(), sleep);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sleep);
        const timespec timeout{seconds.count(), std::chrono::nanoseconds(sleep - seconds).count()};
        lock.unlock();
        ppoll(watched, 2, &timeout, nullptr);
        eventfd_t count = 0;
        if (watched[0].revents)
            eventfd_read(wakeEvent, &count);
        lock.lock();
        Listen();
    }
}

void Line::Wake() const
{
    eventfd_write(wakeEvent, 1);
}

void Line::Listen()
{
    const auto now = Clock::now();
    const std::chrono::duration<double> passed = now - std::exchange(lastAdvance, now);
    for (auto& [id, node] : nodes)
        node.Advance(passed.count());

    std::uint8_t block[512];
    for (ssize_t count = 0; master >= 0 && (count = read(master, block, sizeof block)) > 0;) {
        if (heard.empty())
            heardAt = now;
        heard.insert(heard.end(), block, block + count);
        lastHeard = now;
        while (heard.size() >= RequestLength(heard)) {
            const auto end = heard.begin() + static_cast<long>(RequestLength(heard));
            Bytes bytes(heard.begin(), end);
            heard.erase(heard.begin(), end);
            Handle(std::move(bytes), true);
            Transmit();
        }
    }
    if (!heard.empty() && now - lastHeard > kEndOfFragment)
        Handle(std::exchange(heard, {}), false);
    Transmit();
}

void Line::Handle(Bytes bytes, bool complete)
{
    const bool intact = complete && Crc(bytes) == 0;
    Frame frame{std::move(bytes), static_cast<int>(Settings(master).c_ospeed), intact, std::nullopt};
    const auto end = Carry(frame);
    frames.push_back(frame);
    if (!intact)
        return;

    const auto misbehaviour = TakeMisbehaviour(frame);
    const auto is = [&](Fault fault) { return misbehaviour && misbehaviour->fault == fault; };
    if (is(Fault::Unplug))
        return CloseTerminal();
    if (is(Fault::Silence))
        return;
    for (auto& [id, node] : nodes) {
        if (node.baudRate != frame.baudRate)
            continue;
        if (!is(Fault::Exception)) {
            if (auto reply = node.Receive({frame.bytes.begin(), frame.bytes.end() - 2}))
                Answer(frame, end, std::move(*reply), misbehaviour);
        } else if (id == frame.Slave()) {
            constexpr std::uint8_t kDeviceFailure = 4;
            Answer(frame, end,
                   {frame.bytes[0], static_cast<std::uint8_t>(frame.Function() | 0x80), kDeviceFailure}, {});
        }
    }
}

// The program's port sends its frames one after the other. Returns the moment at which the frame has been
// heard whole.
Line::Clock::time_point Line::Carry(Frame& frame)
{
    const auto now = Clock::now();
    if (!wireTime)
        return now;
    const auto start = std::max(heardAt, requestsEnd);
    if (lineFreeAt)
        frame.silence = std::chrono::duration_cast<std::chrono::microseconds>(start - *lineFreeAt);
    requestsEnd = start + WireTime(frame.bytes.size(), frame.baudRate);
    lineFreeAt = std::max(lineFreeAt.value_or(requestsEnd), requestsEnd);
    return requestsEnd;
}

Line::Clock::duration Line::WireTime(std::size_t bytes, int baudRate) const
{
    const std::chrono::duration<double> onWire(static_cast<double>(bytes) * kBitsPerByte / baudRate);
    return std::chrono::duration_cast<Clock::duration>(onWire);
}

std::optional<Misbehaviour> Line::TakeMisbehaviour(const Frame& frame)
{
    for (Misbehaviour& misbehaviour : misbehaviours) {
        if (misbehaviour.times == 0 || (misbehaviour.when && !misbehaviour.when(frame)))
            continue;
        if (misbehaviour.times != kAlways)
            --misbehaviour.times;
        return misbehaviour;
    }
    return std::nullopt;
}

void Line::Answer(const Frame& request, Clock::time_point heardWhole, Bytes reply,
                  const std::optional<Misbehaviour>& misbehaviour)
{
    const auto is = [&](Fault fault) { return misbehaviour && misbehaviour->fault == fault; };
    if (is(Fault::WrongId))
        reply[0] ^= 0x20;
    if (is(Fault::WrongFunction))
        reply[1] ^= 0x20;
    const std::uint16_t crc = Crc(reply) ^ (is(Fault::WrongCrc) ? 0xFFFF : 0);
    reply.push_back(crc & 0xFF);
    reply.push_back(crc >> 8);
    if (is(Fault::Short))
        reply.pop_back();
    if (is(Fault::Long))
        reply.push_back(0x55);

    auto due = heardWhole;
    if (wireTime)
        due += WireTime(reply.size(), request.baudRate);
    if (is(Fault::Split)) {
        const auto middle = reply.begin() + static_cast<long>(reply.size() / 2);
        outgoing.push_back({due, {reply.begin(), middle}});
        reply.erase(reply.begin(), middle);
    }
    if (is(Fault::Split) || is(Fault::Late))
        due += misbehaviour->delay;
    outgoing.push_back({due, std::move(reply)});
    if (wireTime)
        lineFreeAt = std::max(*lineFreeAt, due);
}

// In order, as on a wire: a late reply holds back those behind it.
void Line::Transmit()
{
    for (; !outgoing.empty() && outgoing.front().due <= Clock::now(); outgoing.pop_front()) {
        const Bytes& bytes = outgoing.front().bytes;
        // What nobody reads is lost.
        [[maybe_unused]] const ssize_t written = write(master, bytes.data(), bytes.size());
    }
}

void Line::CloseTerminal()
{
    if (master < 0)
        return;
    std::error_code ignored;
    std::filesystem::remove(Path(), ignored);
    close(std::exchange(slave, -1));
    close(std::exchange(master, -1));
    heard.clear();
    outgoing.clear();
}

} // namespace sim
