/*
 * C interface of libhiddriver.so, the library through which gmouse talks to
 * the mouse. The program loads it at run time (dlopen) from its program
 * folder and binds these eleven entry points by name. Every entry point
 * returns a plain int: nonzero for success, 0 for failure (for WriteUSB and
 * ReadUSB: the number of bytes transferred, 0 on failure). Calls made while
 * no mouse is present fail harmlessly (return 0).
 *
 * Notifications: Open_DevMonitor takes a HidWindow, an opaque handle through
 * which the library posts two messages to the program's main window:
 *   connMessage, wParam 1: the mouse was connected (also for a mouse already
 *                present when monitoring starts); wParam 0: it was removed.
 *   dataMessage, wParam = high 16 bits, lParam = low 16 bits of a 32-bit
 *                notification value from the mouse.
 * The post callback may be called from a thread of the library; the program's
 * implementation queues the message to the window's own thread.
 *
 * Transport: by default hidraw (through hidapi) for the selected vendor and
 * product ids, with a udev monitor for arrival and removal. When the
 * environment variable GMOUSE_SIM_SOCKET names a Unix socket, the library
 * talks to the virtual mouse gmouse-sim listening there instead.
 */
#ifndef GMOUSE_HIDDRIVER_H
#define GMOUSE_HIDDRIVER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*HidPostFn)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);

typedef struct HidWindow {
    uint32_t size;  /* sizeof(HidWindow), for future growth */
    HidPostFn post; /* queues (message, wParam, lParam) to the window */
    void* context;  /* passed back to post */
} HidWindow;

int Set_VIDPID(int vendorId, int productId);
int Open_DevMonitor(HidWindow* window, uint32_t dataMessage, uint32_t connMessage);
int Close_DevMonitor(void);
int Open_FeatureDevice(void);
int Close_FeatureDevice(void);
int Open_ReportDevice(void);
int Close_ReportDevice(void);
/* One 8-byte feature report (length must be 8). */
int SetFeature(const unsigned char* data, int length);
int GetFeature(unsigned char* data, int length);
/* One 64-byte output report (length must be 64). */
int WriteUSB(const unsigned char* data, int length);
int ReadUSB(unsigned char* data, int length);

#ifdef __cplusplus
}
#endif

#endif /* GMOUSE_HIDDRIVER_H */
