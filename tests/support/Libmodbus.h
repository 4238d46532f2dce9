#pragma once

// libmodbus as a peer that we did not write.

#include <modbus.h>

#include <atomic>
#include <string>
#include <thread>

class LibmodbusMaster {
public:
    LibmodbusMaster(const std::string& port, int baudRate, int slave);
    ~LibmodbusMaster();
    LibmodbusMaster(const LibmodbusMaster&) = delete;
    LibmodbusMaster& operator=(const LibmodbusMaster&) = delete;

    operator modbus_t*() const { return context; }

private:
    modbus_t* context;
};

// Serves one slave id on a pseudo-terminal of its own, with 2000 entries in each of the four tables.
class LibmodbusSlave {
public:
    explicit LibmodbusSlave(int id);
    ~LibmodbusSlave();

    std::string Path() const { return path; }
    // Use it only between exchanges.
    modbus_mapping_t& Tables() const { return *tables; }

private:
    void Serve();

    std::string path;
    int master = -1;
    int slave = -1;
    modbus_t* context;
    modbus_mapping_t* tables;
    std::atomic<bool> ending{false};
    std::thread thread;
};
