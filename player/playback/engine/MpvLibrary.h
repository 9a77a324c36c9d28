#pragma once

#include <QString>

#include <functional>

#include <mpv/client.h>
#include <mpv/render.h>

class QObject;

// The libmpv functions the player calls, found in the library when the first engine starts.
// The player does not link libmpv: libmpv brings some two hundred libraries along, and loading
// them at start-up would cost every run tens of megabytes and part of a second, also when
// nothing is ever played. Without libmpv installed, an engine cannot start, which the video
// window reports like any other engine that cannot be created.
struct MpvLibrary
{
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_request_log_messages) request_log_messages;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_error_string) error_string;
    // Only the asynchronous calls: a call that waits for the player would hold the window for
    // as long as a slow network open holds the player.
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_get_property_async) get_property_async;
    decltype(&::mpv_hook_add) hook_add;
    decltype(&::mpv_hook_continue) hook_continue;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_free) render_context_free;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_report_swap) render_context_report_swap;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;

    // Loaded once and kept for the rest of the run; null, with the reason, when libmpv or one
    // of its functions cannot be found.
    static const MpvLibrary *get(QString *error);

    // Whether get() answers at once: the library has been looked for, found or not.
    static bool ready();
    // Looks for the library on a worker thread, as loading it takes a few hundred
    // milliseconds and two hundred libraries; done runs on context's thread once get()
    // answers at once, unless context is gone by then.
    static void prepare(QObject *context, std::function<void()> done);
};
