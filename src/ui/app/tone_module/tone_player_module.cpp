// The tones' module (quenlet_tones.so): generated tones through the default
// audio output of Qt Multimedia, the standard beep a short high tone, the
// stop beep a longer low one. Tones asked for while one plays follow it.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/user_interfaces.h"
#include "ui/app/tone_player.h"

namespace quenlet {
namespace {

// The standard beep: 880 Hz for 120 ms; the stop beep: 220 Hz for 400 ms.
struct Tone {
  double hertz;
  int milliseconds;
};
Tone ToneFor(uint32_t type) {
  return type == Sound::kStopBeep ? Tone{220, 400} : Tone{880, 120};
}

// The tone in the sink's format, with a short fade at either end (no click)
// and 40 ms of silence after it, so that tones in a row stay apart.
QByteArray Samples(const Tone& tone, const QAudioFormat& format) {
  const int rate = format.sampleRate();
  const int channels = format.channelCount();
  const int frames = rate * tone.milliseconds / 1000;
  const int silence = rate * 40 / 1000;
  const int fade = std::max(1, rate * 5 / 1000);
  QByteArray out(format.bytesForFrames(frames + silence), '\0');
  const int bytes_per_sample = format.bytesPerSample();
  char* at = out.data();
  for (int i = 0; i < frames + silence; ++i) {
    double v = 0;
    if (i < frames) {
      const double envelope = std::min({1.0, double(i) / fade, double(frames - i) / fade});
      v = 0.3 * envelope * std::sin(2 * M_PI * tone.hertz * i / rate);
    }
    for (int c = 0; c < channels; ++c, at += bytes_per_sample) {
      switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
          *reinterpret_cast<uint8_t*>(at) = static_cast<uint8_t>(128 + v * 127);
          break;
        case QAudioFormat::Int16:
          *reinterpret_cast<int16_t*>(at) = static_cast<int16_t>(v * 32767);
          break;
        case QAudioFormat::Int32:
          *reinterpret_cast<int32_t*>(at) = static_cast<int32_t>(v * 2147483647.0);
          break;
        case QAudioFormat::Float:
          *reinterpret_cast<float*>(at) = static_cast<float>(v);
          break;
        default:
          break;
      }
    }
  }
  return out;
}

class QtTonePlayer : public TonePlayer {
 public:
  ~QtTonePlayer() override {
    if (sink_) sink_->stop();
  }

  Outcome Play(uint32_t type) override {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return Outcome::NoDevice;
    if (!sink_ || sink_->format().sampleRate() <= 0) {
      QAudioFormat format = device.preferredFormat();
      QAudioFormat mono = format;
      mono.setChannelCount(1);
      if (device.isFormatSupported(mono)) format = mono;
      sink_.reset();
      sink_ = std::make_unique<QAudioSink>(device, format);
    }
    const QByteArray tone = Samples(ToneFor(type), sink_->format());
    if (sink_->state() == QAudio::ActiveState) {
      // The source reads on from the same array: the tone follows the one playing.
      samples_.append(tone);
    } else {
      sink_->stop();
      source_.close();
      samples_ = tone;
      source_.setBuffer(&samples_);
      source_.open(QIODevice::ReadOnly);
      sink_->start(&source_);
    }
    return sink_->error() == QAudio::NoError ? Outcome::Played : Outcome::Refused;
  }

 private:
  QByteArray samples_;
  QBuffer source_;
  std::unique_ptr<QAudioSink> sink_;  // goes first, while its source is still there
};

}  // namespace
}  // namespace quenlet

extern "C" __attribute__((visibility("default"))) quenlet::TonePlayer* quenlet_make_tone_player() {
  return new quenlet::QtTonePlayer;
}
