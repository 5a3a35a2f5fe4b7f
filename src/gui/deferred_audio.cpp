/*
 * Delays loading the audio module until open() is called, keeping one music file and one effect
 * asked for before then. open() loads the module once, makes the output from the media folder's se
 * and music folders, and plays what was kept. When loading or making the output fails, the error
 * goes to stderr, the kept files are dropped, and later requests are ignored, because tried_ stays
 * set.
 */
#include "gui/deferred_audio.h"

#include "files/install_layout.h"
#include "platform/modules.h"

#include <QLibrary>

#include <cstdio>

namespace quilo {

DeferredAudio::DeferredAudio(QString program_folder) : folder_(std::move(program_folder)) {}

// Here, where QLibrary is complete. The output goes before the library (members
// end in reverse order), and QLibrary never unloads the module anyway.
DeferredAudio::~DeferredAudio() = default;

void DeferredAudio::open() {
  // tried_ is set before loading, so a failed load is never tried again.
  if (tried_) return;
  tried_ = true;
  library_ = std::make_unique<QLibrary>(folder_ + QLatin1Char('/') +
                                        platform::module_file_name(QStringLiteral("quilo_audio")));
  auto create = reinterpret_cast<CreateAudioOutput>(library_->resolve(kCreateAudioOutput));
  QString error;
  if (!create) {
    error = library_->errorString();
  } else {
    const QString media = locate_install(folder_).media_folder;
    output_.reset(create(media + QStringLiteral("/se"), media + QStringLiteral("/music"), &error));
  }
  if (!output_) {
    (void)std::fprintf(stderr, "quilo: no audio: %s\n", qPrintable(error));
    pending_music_.clear();
    pending_effect_.clear();
    return;
  }
  if (!pending_music_.isEmpty()) output_->play_music(pending_music_);
  if (!pending_effect_.isEmpty()) output_->play_effect(pending_effect_);
  pending_music_.clear();
  pending_effect_.clear();
}

void DeferredAudio::play_effect(const QString& file) {
  if (output_)
    output_->play_effect(file);
  else if (!tried_)
    pending_effect_ = file;  // a newer effect cuts off an older one
}

// Before open(), only the first music asked for is kept; effects instead keep the newest.
void DeferredAudio::play_music(const QString& file) {
  if (output_)
    output_->play_music(file);
  else if (!tried_ && pending_music_.isEmpty())
    pending_music_ = file;
}

// Clearing the kept music also stops open() from starting it later.
void DeferredAudio::stop_music() {
  if (output_) output_->stop_music();
  pending_music_.clear();
}

// Before open(), kept music counts as playing, so callers see the music they asked for as on.
bool DeferredAudio::music_playing() const {
  return output_ ? output_->music_playing() : !pending_music_.isEmpty();
}

}  // namespace quilo
