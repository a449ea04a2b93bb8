// The pass and fail tones: the first tone opens the tones' module beside the
// program, which brings the audio libraries; the program starts without
// them. Without the module, or on a machine without an audio device (the
// build machines), the bell rings instead and the sound counts as taken, so
// a run without sound raises no "Sound Command Fail !!" per pass.
#include <gtest/gtest.h>
#include <stdio.h>

#include <array>
#include <filesystem>
#include <string>

#include "support/mapped_files.h"
#include "support/temp_dir.h"
#include "ui/app/qt_services.h"

namespace quenlet::testing {
namespace {

constexpr const char* kAudioLibrary = "libQt6Multimedia.so";
const std::string kProgramDir = QUENLET_PROGRAM_DIR "/";

TEST(ToneSoundTest, TheFirstToneOpensTheModuleBesideTheProgram) {
  // Each test runs in a process of its own: nothing has loaded audio yet.
  ASSERT_FALSE(Mapped(kAudioLibrary));
  ToneSound sound(kProgramDir + kToneModuleName);
  EXPECT_FALSE(sound.Loaded());
  EXPECT_FALSE(Mapped(kAudioLibrary));
  for (uint32_t type : {Sound::kStandardBeep, Sound::kStopBeep, Sound::kStandardBeep}) {
    EXPECT_TRUE(sound.Beep(type)) << type;
  }
  EXPECT_TRUE(sound.Loaded());
  EXPECT_TRUE(Mapped(kAudioLibrary));
}

class ToneSoundWithoutModuleTest : public TempDirTest {};

TEST_F(ToneSoundWithoutModuleTest, TheBellStandsInAndEveryBeepIsTaken) {
  WriteFile(dir_ / "quenlet_tones.so", "not a shared object");
  for (const std::string& module :
       {Path("missing.so"), Path("quenlet_tones.so"), std::string(kToneModuleName)}) {
    ToneSound sound(module);
    for (uint32_t type : {Sound::kStandardBeep, Sound::kStopBeep}) {
      EXPECT_TRUE(sound.Beep(type)) << module << " " << type;
    }
    EXPECT_FALSE(sound.Loaded()) << module;
  }
}

// What the dynamic loader gives the program before main: Qt Widgets, and
// neither Qt Multimedia nor Qt Network.
TEST(ToneSoundTest, TheProgramStartsWithoutTheAudioLibraries) {
  const std::string program = kProgramDir + "quenlet";
  ASSERT_TRUE(std::filesystem::exists(program));
  FILE* ldd = ::popen(("ldd '" + program + "'").c_str(), "r");
  ASSERT_NE(ldd, nullptr);
  std::string libraries;
  std::array<char, 4096> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), ldd)) libraries.append(chunk.data(), n);
  EXPECT_EQ(::pclose(ldd), 0);
  EXPECT_NE(libraries.find("libQt6Widgets.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find(kAudioLibrary), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libQt6Network.so"), std::string::npos) << libraries;
}

}  // namespace
}  // namespace quenlet::testing
