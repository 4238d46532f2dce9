#include "platform/TraceSink.h"

#include <atomic>

#include <windows.h>

namespace {

// WM_COPYDATA cannot be posted, so a stuck viewer is given up on instead.
constexpr UINT kViewerPatienceMs = 20;

std::atomic<HWND> rememberedViewer{nullptr};

} // namespace

void SendToTraceViewer(const std::string& line)
{
    const DWORD savedError = GetLastError();
    if (!rememberedViewer.load())
        rememberedViewer = FindWindowA("TFormTrace", nullptr);
    if (const HWND viewer = rememberedViewer) {
        COPYDATASTRUCT data{0, static_cast<DWORD>(line.size() + 1), const_cast<char*>(line.c_str())};
        SendMessageTimeoutA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, kViewerPatienceMs, nullptr);
    }
    SetLastError(savedError);
}
