#pragma once
// cpp-httplib with TLS, for the platform layer's HTTP client and loopback server only.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
