/*
 * Defines each subsystem's logging category, so Qt's logging rules can enable or silence every
 * "gmouse.<subsystem>" name separately.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcApp, "gmouse.app")
Q_LOGGING_CATEGORY(lcDevice, "gmouse.device")
Q_LOGGING_CATEGORY(lcStore, "gmouse.store")
Q_LOGGING_CATEGORY(lcUi, "gmouse.ui")
Q_LOGGING_CATEGORY(lcAssign, "gmouse.assign")
Q_LOGGING_CATEGORY(lcPerf, "gmouse.perf")
Q_LOGGING_CATEGORY(lcMacro, "gmouse.macro")
Q_LOGGING_CATEGORY(lcFollow, "gmouse.follow")
