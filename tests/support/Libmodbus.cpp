#include "tests/support/Libmodbus.h"

#include <cerrno>
#include <stdexcept>

#include <pty.h>
#include <unistd.h>

LibmodbusMaster::LibmodbusMaster(const std::string& port, int baudRate, int slave)
    : context(modbus_new_rtu(port.c_str(), baudRate, 'N', 8, 1))
{
    modbus_set_slave(context, slave);
    modbus_set_response_timeout(context, 10, 0);
    if (modbus_connect(context) != 0) {
        const std::string reason = modbus_strerror(errno);
        modbus_free(context);
        throw std::runtime_error(port + ": " + reason);
    }
}

LibmodbusMaster::~LibmodbusMaster()
{
    modbus_close(context);
    modbus_free(context);
}

LibmodbusSlave::LibmodbusSlave(int id)
    : context(modbus_new_rtu("unused", 9600, 'N', 8, 1)), tables(modbus_mapping_new(2000, 2000, 2000, 2000))
{
    termios raw{};
    cfmakeraw(&raw);
    char name[64];
    if (openpty(&master, &slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("No pseudo-terminal is available.");
    path = name;
    modbus_set_slave(context, id);
    modbus_set_socket(context, master);
    modbus_set_indication_timeout(context, 0, 50'000);
    thread = std::thread([this] { Serve(); });
}

LibmodbusSlave::~LibmodbusSlave()
{
    ending = true;
    thread.join();
    modbus_mapping_free(tables);
    modbus_free(context);
    close(slave);
    close(master);
}

void LibmodbusSlave::Serve()
{
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!ending) {
        const int length = modbus_receive(context, request);
        if (length > 0)
            modbus_reply(context, request, length, tables);
    }
}
