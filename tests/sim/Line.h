#pragma once

#include "tests/sim/Node.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace sim {

// What a node heard, whether or not anyone answered.
struct Frame {
    Bytes bytes;
    int baudRate = 0;
    bool intact = false; // complete, with the right CRC
    // With wire time: from the end of the last byte that the line carried either way to this frame's first.
    // Negative where the frame began while a reply was still on the wire. None for the first frame.
    std::optional<std::chrono::microseconds> silence;

    int Slave() const { return bytes.at(0); }
    int Function() const { return bytes.at(1); }
    int Address() const { return bytes.at(2) << 8 | bytes.at(3); }
    // The quantity, or the value of a single write.
    int Operand() const { return bytes.at(4) << 8 | bytes.at(5); }
    // As "01 06 00 00 05 01", without the CRC if that is right.
    std::string Text() const;
};

// With Silence, Exception and Unplug no node acts on the request; the others spoil only the reply.
enum class Fault { Silence, Late, Split, Short, Long, WrongId, WrongFunction, WrongCrc, Exception, Unplug };

constexpr int kAlways = -1;

struct Misbehaviour {
    Fault fault;
    int times = kAlways;
    std::function<bool(const Frame&)> when = nullptr; // null: every request; runs on any thread
    std::chrono::milliseconds delay{30};              // of a late reply, or a split one's second half
};

// Simulated controllers on one pseudo-terminal. Every call first handles all that has been written to the
// port, so a test need not wait for a frame that its code has already sent.
class Line {
public:
    Line();
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // The port for the programs to open. It stays the same across Unplug and Plug.
    std::string Path() const { return folder / "port"; }

    // A frame gets the rate that the port has when the frame is handled. Where a test drops the pause between
    // a frame and a change of rate, it calls this in the pause's place.
    void Settle() { CatchUp(); }

    void AddNode(int id, const std::string& model = kModels[0], int baudRate = 9600);
    void RemoveNode(int id);

    // Calls the function with the node while the line stands still, and returns its result.
    template <typename Function>
    auto WithNode(int id, Function function)
    {
        const auto lock = CatchUp();
        return function(nodes.at(id));
    }

    std::vector<Frame> Frames();
    // The texts of the frames since the last call, which are then forgotten.
    std::vector<std::string> TakeFrameTexts();

    // The first misbehaviour that matches a request applies.
    void Misbehave(Misbehaviour misbehaviour);
    void Behave();
    // Bytes that nobody asked for.
    void SendNoise(const Bytes& bytes);

    // Then every byte takes its time on the line at the port's rate, ten bits a byte: a frame starts when
    // the program wrote it, or when the frame it wrote before has left; a reply comes when its last byte
    // would have, right after the request. Each frame records the silence before it. Without this a
    // pseudo-terminal takes no time at all.
    void TakeWireTime(bool on);

    // The adapter disappears and returns; the nodes keep running.
    void Unplug();
    void Plug();
    // The adapter stays but takes no more bytes.
    void Stall(bool stalled);

private:
    using Clock = std::chrono::steady_clock;

    struct Transmission {
        Clock::time_point due;
        Bytes bytes;
    };

    std::unique_lock<std::mutex> CatchUp();
    void Run();
    void Wake() const;
    void Listen();
    void Handle(Bytes bytes, bool complete);
    Clock::time_point Carry(Frame& frame);
    Clock::duration WireTime(std::size_t bytes, int baudRate) const;
    std::optional<Misbehaviour> TakeMisbehaviour(const Frame& frame);
    void Answer(const Frame& request, Clock::time_point heardWhole, Bytes reply,
                const std::optional<Misbehaviour>& misbehaviour);
    void Transmit();
    void CloseTerminal();

    std::filesystem::path folder;
    int master = -1;
    int slave = -1; // held open, or the master would report a hang-up whenever no program has the port
    int wakeEvent = -1;

    std::mutex mutex;
    std::map<int, Node> nodes;
    std::vector<Frame> frames;
    std::vector<Misbehaviour> misbehaviours;
    Bytes heard;
    Clock::time_point heardAt;                   // when the first byte of heard was read
    Clock::time_point requestsEnd;               // the end of the last frame heard, on the wire
    std::optional<Clock::time_point> lineFreeAt; // the end of the last byte that the line carried either way
    std::deque<Transmission> outgoing;
    Clock::time_point lastHeard;
    Clock::time_point lastAdvance = Clock::now();
    bool wireTime = false;
    bool ending = false;
    std::thread thread;
};

} // namespace sim
