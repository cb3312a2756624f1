// The explanations of a results file that cannot be opened, with the fake
// file system answering every look-up: which files are beside it, which
// exist without a blank, what the permissions and the path deny. No test
// here touches the disk.
#include "explain/open_explanation.h"

#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "support/fake_file_system.h"

namespace {

class OpenExplanationTest : public testing::Test {
 protected:
  void SetUp() override { TheDiagnostics().Reset(); }
  void TearDown() override { TheDiagnostics().Reset(); }

  // What the explanation says when opening the results file of the typed
  // base name raised `number`.
  std::string Explained(const std::string& typed, int number) {
    TheDiagnostics().Reset();
    ExplainOpeningError(RuntimeError{number, FakeFileSystem::kAtFake}, typed, TheDiagnostics());
    return TheDiagnostics().Render();
  }

  FakeFileSystem files_;
};

TEST_F(OpenExplanationTest, AMissingFileNamesTheFilesOfSimilarName) {
  files_.SetWorkingDirectory("/abend");
  files_.Put("SAISON.DAT", "");
  files_.Put("Saison.dat", "");
  files_.Put("VEREIN.DAT", "");
  files_.Put("SAISON.TXT", "");  // not a results file: never named
  EXPECT_EQ(
      "saison.DAT: Fehler 002: Die Ergebnisdatei „/abend/saison.DAT“ kann nicht geöffnet "
      "werden. Die Datei gibt es nicht.\n"
      "saison.DAT: Hinweis: Ähnlich heißt: „SAISON.DAT“, „Saison.dat“ (Groß- und "
      "Kleinschreibung zählen).\n",
      Explained("saison", 2));
}

TEST_F(OpenExplanationTest, WithoutASimilarNameTheResultsFilesBesideItAreListed) {
  files_.PutDirectory("liga");
  for (const char* name : {"liga/A.DAT", "liga/B.DAT", "liga/C.DAT", "liga/D.DAT",
                           "liga/E.DAT", "liga/F.DAT", "liga/G.DAT", "H.DAT"}) {
    files_.Put(name, "");
  }
  files_.PutDirectory("liga/alt.DAT");  // listed as the directory has it
  EXPECT_EQ(
      "liga/X.DAT: Fehler 002: Die Ergebnisdatei „/liga/X.DAT“ kann nicht geöffnet werden. "
      "Die Datei gibt es nicht.\n"
      "liga/X.DAT: Hinweis: Im Verzeichnis gibt es: „A.DAT“, „B.DAT“, „C.DAT“, „D.DAT“, "
      "„E.DAT“ und 3 weitere.\n",
      Explained("liga/X", 2));
}

TEST_F(OpenExplanationTest, ABlankAroundTheNameIsToldWithTheFileWithoutIt) {
  files_.Put("T.DAT", "");
  const std::string said = Explained("T ", 2);
  EXPECT_NE(std::string::npos,
            said.find("Hinweis: Der Basisname endet mit einem Leerzeichen, das zum Namen "
                      "gehört; ohne es gibt es die Datei „T.DAT“.\n"))
      << said;
  // The file without the blank exists: no list of other files.
  EXPECT_EQ(std::string::npos, said.find("Ähnlich")) << said;
}

TEST_F(OpenExplanationTest, DeniedAccessSaysWhatThePermissionsDeny) {
  files_.Protect("T.DAT", Protection::kFile);
  EXPECT_NE(std::string::npos,
            Explained("T", 5).find("Die Datei ist lesegeschützt (keine Leserechte).\n"));
  files_.Protect("geheim/T.DAT", Protection::kDirectory);
  EXPECT_NE(std::string::npos,
            Explained("geheim/T", 5)
                .find("Das Verzeichnis „/geheim“ darf nicht durchsucht werden (keine "
                      "Zugriffsrechte).\n"));
  files_.PutDirectory("ORDNER.DAT");
  EXPECT_NE(std::string::npos,
            Explained("ORDNER", 5).find("Das ist ein Verzeichnis, keine Datei.\n"));
}

TEST_F(OpenExplanationTest, AFaultOnThePathNamesTheStepThatIsNoDirectory) {
  files_.SetPathFault("T.DAT/x.DAT", {PathFault::Kind::kNotDirectory, "T.DAT"});
  EXPECT_NE(std::string::npos,
            Explained("T.DAT/x", 3).find("„T.DAT“ ist eine Datei, kein Verzeichnis.\n"));
  // Without a fault on the way: the first directory that is missing.
  EXPECT_NE(std::string::npos,
            Explained("a/b/c/T", 3).find("Das Verzeichnis „a“ gibt es nicht.\n"));
}

}  // namespace
