// Every system header the reference engine's sources use, included once
// outside the reference namespace so that their own includes of them are
// empty there.
#pragma once

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
