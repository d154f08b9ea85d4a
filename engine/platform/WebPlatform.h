#pragma once
// What the browser build adds around the SDL platform: a save folder kept in the browser's
// persistent storage (IndexedDB), the canvas's size in device pixels, and the main loop handed
// to the browser (one frame per animation frame; the browser paces it).
//
//   web::MountPersistentFolder("/longhand");            // before the engine opens its store
//   web::RunMainLoop([&] { return step(); });             // never returns
//
// Every function is a no-op (or a plain answer) outside the browser build, so callers need no
// conditional code of their own.
#include <functional>
#include <string>

namespace lh::web {

/// True in the browser build.
bool IsBrowser();
/// Mounts the browser's storage at `folder` and starts reading it back; PersistentFolderReady()
/// turns true once the files of earlier visits are there (the store must not open before).
void MountPersistentFolder(const std::string& folder);
bool PersistentFolderReady();
/// Writes the folder back to the browser's storage; call after the folder's files changed. A call
/// while a write is in flight makes one more write follow it, never an overlapping one.
void SyncPersistentFolder();
/// The canvas's displayed size times the device pixel ratio; false outside the browser.
bool CanvasPixelSize(int& width, int& height);
/// Device pixels per page (CSS) pixel; 1 outside the browser.
double DevicePixelRatio();
/// Calls `frame` once per browser animation frame until it returns false. Does not return in the
/// browser build; elsewhere runs the loop itself.
void RunMainLoop(std::function<bool()> frame);
/// Publishes a short JSON text for pages and tests to read as window.longhandState.
void PublishState(const std::string& json);

}  // namespace lh::web
