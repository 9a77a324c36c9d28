/*
 * Finds libmpv at run time and fills a table of its function pointers, once per run. get() builds
 * that table through a function-local static, so the first caller does the loading and every later
 * caller, on any thread, gets the same table or the same null. prepare() makes that first call on
 * a worker through KeptThreads, so the window thread does not wait for it. The flag that ready()
 * reads is set only after the static exists, so a true answer means get() returns without loading.
 */
#include "MpvLibrary.h"

#include "KeptThreads.h"

#include <QLibrary>

#include <atomic>

namespace {

// Written by get() on whichever thread calls it first, which may be the worker started by
// prepare(), while the window thread reads it through ready(); hence atomic.
std::atomic<bool> g_ready{false};

// The outcome of one load: the table, and either ok or the reason it failed.
struct Loaded
{
    MpvLibrary functions{};
    QString error;
    bool ok = false;
};

// Stores the symbol cast to the pointer type of the table field; when it is absent, missing gets
// its name, which becomes the error text in load().
template <typename Function>
bool resolve(QLibrary &library, const char *name, Function *target, QString *missing)
{
    *target = reinterpret_cast<Function>(library.resolve(name));
    if (!*target)
        *missing = QString::fromLatin1(name);
    return *target != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // The soname of libmpv's client API 2.x, the one our headers describe.
    static QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    MpvLibrary &f = loaded.functions;
    QString missing;
    // The && chain stops at the first absent symbol, so missing names exactly that one and no
    // later lookups run; fields after it keep the null of the value-initialised table.
    loaded.ok = resolve(library, "mpv_create", &f.create, &missing) &&
                resolve(library, "mpv_initialize", &f.initialize, &missing) &&
                resolve(library, "mpv_terminate_destroy", &f.terminate_destroy, &missing) &&
                resolve(library, "mpv_set_option_string", &f.set_option_string, &missing) &&
                resolve(library, "mpv_request_log_messages", &f.request_log_messages, &missing) &&
                resolve(library, "mpv_observe_property", &f.observe_property, &missing) &&
                resolve(library, "mpv_set_wakeup_callback", &f.set_wakeup_callback, &missing) &&
                resolve(library, "mpv_command_async", &f.command_async, &missing) &&
                resolve(library, "mpv_error_string", &f.error_string, &missing) &&
                resolve(library, "mpv_set_property_async", &f.set_property_async, &missing) &&
                resolve(library, "mpv_get_property_async", &f.get_property_async, &missing) &&
                resolve(library, "mpv_hook_add", &f.hook_add, &missing) &&
                resolve(library, "mpv_hook_continue", &f.hook_continue, &missing) &&
                resolve(library, "mpv_wait_event", &f.wait_event, &missing) &&
                resolve(library, "mpv_render_context_create", &f.render_context_create, &missing) &&
                resolve(library, "mpv_render_context_free", &f.render_context_free, &missing) &&
                resolve(library, "mpv_render_context_render", &f.render_context_render, &missing) &&
                resolve(library, "mpv_render_context_report_swap", &f.render_context_report_swap,
                        &missing) &&
                resolve(library, "mpv_render_context_set_update_callback",
                        &f.render_context_set_update_callback, &missing);
    if (!loaded.ok)
        loaded.error = QStringLiteral("libmpv lacks %1").arg(missing);
    return loaded;
}

} // namespace

const MpvLibrary *MpvLibrary::get(QString *error)
{
    // Built once under the language's thread-safe static initialisation; a failed load is kept as
    // it is and never retried in this run.
    static const Loaded loaded = load();
    // Set only once loaded exists, so ready() cannot answer true before get() would return at
    // once.
    g_ready = true;
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

bool MpvLibrary::ready()
{
    return g_ready;
}

void MpvLibrary::prepare(QObject *context, std::function<void()> done)
{
    // The worker only makes the first get(); its error is not kept here, and a later get() with
    // its own error pointer reads it from the stored result.
    KeptThreads::start([] { get(nullptr); }, context, std::move(done));
}
