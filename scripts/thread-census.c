// Preloaded into the test programs by scripts/thread-census.sh: the first
// thread a test's process starts appends "<test program> <gtest filter>" to
// the file named by TARSUNE_CENSUS_FILE. The processes a test program starts
// (servers, helpers) inherit its name and filter and count as its own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char census_test[4096];
static int census_noted;

static int ends_with(const char* text, const char* end) {
    size_t length = strlen(text);
    size_t size = strlen(end);
    return length >= size && strcmp(text + length - size, end) == 0;
}

__attribute__((constructor)) static void census_start(void) {
    const char* inherited = getenv("TARSUNE_CENSUS_TEST");
    if (inherited != NULL) {
        snprintf(census_test, sizeof census_test, "%s", inherited);
        return;
    }
    static char args[65536];
    int file = open("/proc/self/cmdline", O_RDONLY);
    if (file < 0) {
        return;
    }
    ssize_t size = read(file, args, sizeof args - 1);
    close(file);
    if (size <= 0) {
        return;
    }
    args[size] = '\0';
    const char* program = strrchr(args, '/') != NULL ? strrchr(args, '/') + 1 : args;
    // Only the test programs name a test; ctest, cmake and the shells do not.
    if (!ends_with(program, "_tests")) {
        return;
    }
    const char* filter = "*";
    for (const char* arg = args + strlen(args) + 1; arg < args + size; arg += strlen(arg) + 1) {
        if (strncmp(arg, "--gtest_filter=", 15) == 0) {
            filter = arg + 15;
        }
    }
    snprintf(census_test, sizeof census_test, "%s %s", program, filter);
    setenv("TARSUNE_CENSUS_TEST", census_test, 1);
}

typedef int (*create_function)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
    static create_function next;
    if (next == NULL) {
        next = (create_function)dlsym(RTLD_NEXT, "pthread_create");
    }
    const char* path = getenv("TARSUNE_CENSUS_FILE");
    if (census_test[0] != '\0' && path != NULL && !__atomic_exchange_n(&census_noted, 1, __ATOMIC_SEQ_CST)) {
        int file = open(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (file >= 0) {
            char line[4200];
            int length = snprintf(line, sizeof line, "%s\n", census_test);
            if (write(file, line, (size_t)length) != length) {
                // Nothing to do: the census then misses this test.
            }
            close(file);
        }
    }
    return next(thread, attributes, start, argument);
}
