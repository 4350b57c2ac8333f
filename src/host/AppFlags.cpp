/*
 * Defines the process-wide flags, each false until something sets it.
 */
#include "host/AppFlags.h"

std::atomic<bool> g_bAppInitEnd{false};
std::atomic<bool> g_pauseApp{false};
std::atomic<bool> continueAndroidAgree{false};
std::atomic<bool> m_bIsKor{false};
