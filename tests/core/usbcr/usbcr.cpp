// A stand-in for the USB cash-drawer library, built for the tests only: it
// opens no device and appends each call to the file named by USBCR_LOG.

#include <cstdio>
#include <cstdlib>

namespace {

void record(const char* call, int drawer = -1)
{
    const char* path = std::getenv("USBCR_LOG");
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        if (drawer >= 0)
            std::fprintf(f, "%s %d\n", call, drawer);
        else
            std::fprintf(f, "%s\n", call);
        std::fclose(f);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void OpenUSBcr()
{
    record("OpenUSBcr");
}

__attribute__((visibility("default"))) int DrawerOpen(int drawer)
{
    record("DrawerOpen", drawer);
    return 1;
}

__attribute__((visibility("default"))) void CloseUSBcr()
{
    record("CloseUSBcr");
}

}
