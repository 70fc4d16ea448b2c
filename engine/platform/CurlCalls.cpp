// The libcurl calls the web client makes, answered by the library opened at the first of them
// (see SharedLibrary): the program is not linked with libcurl. Without the library every call
// fails the way libcurl's own do when out of resources, and the web client reports the failure.

#include <curl/curl.h>

#include <cstdarg>

#include "engine/platform/SharedLibrary.h"

namespace {

// The static local opens the library on the first call, and every wrapper below then shares that
// one object.
glintmoor::SharedLibrary& curlLibrary() {
    static glintmoor::SharedLibrary library("libcurl.so.4");
    return library;
}

// F is a plain function type, such as CURLcode(long). The cast is unchecked, so each wrapper must
// spell out libcurl's exact signature; a null symbol stays null, which the wrappers test for.
template <class F>
F* curlFunction(const char* name) {
    return reinterpret_cast<F*>(curlLibrary().symbol(name));
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    // The static pointer is looked up once, on the first call. A null result is kept too, so a
    // failed lookup is not tried again; the other wrappers work the same way.
    static auto* f = curlFunction<CURLcode(long)>("curl_global_init");
    return f != nullptr ? f(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    static auto* f = curlFunction<CURL*()>("curl_easy_init");
    return f != nullptr ? f() : nullptr;
}

void curl_easy_cleanup(CURL* easy) {
    // Without the library curl_easy_init has returned null, so there is no handle to free.
    static auto* f = curlFunction<void(CURL*)>("curl_easy_cleanup");
    if (f != nullptr) {
        f(easy);
    }
}

// The option's number says the type of its one argument.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    // The type keeps its "..." because some platforms pass variadic arguments differently from
    // fixed ones.
    static auto* f = curlFunction<CURLcode(CURL*, CURLoption, ...)>("curl_easy_setopt");
    if (f == nullptr) {
        return CURLE_FAILED_INIT;
    }
    va_list args;
    va_start(args, option);
    CURLcode result = CURLE_OK;
    // The type bases rise in steps of 10000, so the tests must stay in ascending order.
    // CURLOPT_URL is 10002: it fails this test, passes the next and is read as a pointer. The
    // caller's argument must have exactly the type read here, so a numeric option needs 1L, not 1.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = f(easy, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = f(easy, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // Any callback travels as a generic function pointer and is passed on without being called
        // through this type.
        result = f(easy, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        // curl_off_t is 64 bits wide even where long has 32, hence its own branch.
        result = f(easy, option, va_arg(args, curl_off_t));
    } else {
        result = f(easy, option, va_arg(args, void*));
    }
    // The result is held in a variable so that va_end runs before the return.
    va_end(args);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    static auto* f = curlFunction<CURLcode(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
    if (f == nullptr) {
        return CURLE_FAILED_INIT;
    }
    va_list args;
    va_start(args, info);
    // The type behind the pointer depends on info, but it is only handed on, so void* serves for
    // all of them.
    void* out = va_arg(args, void*);
    va_end(args);
    return f(easy, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    static auto* f = curlFunction<const char*(CURLcode)>("curl_easy_strerror");
    // The fallback is a string literal, so it can be used at any time and must not be freed.
    return f != nullptr ? f(code) : "libcurl is not available";
}

CURLM* curl_multi_init(void) {
    static auto* f = curlFunction<CURLM*()>("curl_multi_init");
    return f != nullptr ? f() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    static auto* f = curlFunction<CURLMcode(CURLM*)>("curl_multi_cleanup");
    // A null from curl_multi_init is the only handle a caller can have without the library, so a
    // bad handle is the fitting answer.
    return f != nullptr ? f(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    static auto* f = curlFunction<CURLMcode(CURLM*, CURL*)>("curl_multi_add_handle");
    return f != nullptr ? f(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    static auto* f = curlFunction<CURLMcode(CURLM*, CURL*)>("curl_multi_remove_handle");
    return f != nullptr ? f(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    static auto* f = curlFunction<CURLMcode(CURLM*, int*)>("curl_multi_perform");
    // On the fallback path running is not written, so callers must check the result before reading
    // it.
    return f != nullptr ? f(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count,
                          int timeoutMs, int* ready) {
    static auto* f =
        curlFunction<CURLMcode(CURLM*, curl_waitfd[], unsigned int, int, int*)>("curl_multi_poll");
    return f != nullptr ? f(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    static auto* f = curlFunction<CURLMsg*(CURLM*, int*)>("curl_multi_info_read");
    // Null also means an empty queue, so a loop that drains messages simply ends; left stays
    // unwritten on the fallback path.
    return f != nullptr ? f(multi, left) : nullptr;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    static auto* f = curlFunction<curl_slist*(curl_slist*, const char*)>("curl_slist_append");
    // Null means failure and does not free the list passed in, so a caller should keep its old
    // pointer until the result is checked.
    return f != nullptr ? f(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    static auto* f = curlFunction<void(curl_slist*)>("curl_slist_free_all");
    if (f != nullptr) {
        f(list);
    }
}

}  // extern "C"
