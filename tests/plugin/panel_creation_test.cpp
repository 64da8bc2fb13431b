// What a new panel takes from its host, its printer and its bundle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "prefs/plist_values.h"
#include "settings/print_settings_keys.h"
#include "support/panel_fixture.h"

namespace jc::test {
namespace {

std::vector<unsigned char> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool anyDomainWritten(const PanelFixture& f) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(f.store()->folder(), ec))
    if (entry.path().extension() == ".plist") return true;
  return false;
}

TEST(PanelCreationTest, TakesTheHostPartOfIppLpdAndSocketURIsOnly) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"socket://mfp.example.com:9100", "mfp.example.com"},
      {"socket://192.168.1.20", "192.168.1.20"},
      {"ipp://10.0.0.5/ipp/print", "10.0.0.5"},
      {"ipp://printer:631/printers/office", "printer"},
      {"ipp://user:secret@printer/ipp", "printer"},
      {"lpd://mfp.local/queue", "mfp.local"},
      {"usb://Korvel/MFP?serial=123", std::nullopt},
      {"ipps://printer/ipp/print", std::nullopt},
      {"IPP://printer/ipp/print", std::nullopt},
      {"Socket://printer:9100", std::nullopt},
      {"ipp:/printers/office", std::nullopt},
      {"socket://", std::nullopt},
      {"lpd:///queue", std::nullopt},
      {"socket", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [uri, host] : cases) {
    PanelFixture f;
    f.host.uri = uri;
    EXPECT_EQ(f.make().mfpURL, host) << uri.value_or("(no URI)");
  }
}

TEST(PanelCreationTest, NamesThePreferenceDomainAfterThePrinterID) {
  PanelFixture f;
  f.host.id = "Office_3F-Korvel";
  EXPECT_EQ(f.make().preferenceName, "korvel.mfp.Office_3F-Korvel");
  // Creation checks the domain: it now names this model and release.
  PlistPtr domain = f.store()->read("korvel.mfp.Office_3F-Korvel");
  ASSERT_NE(domain, nullptr);
  EXPECT_EQ(plist::string(plist::dict(domain.get(), "Job Control"), "Model Name"),
            u"Korvel Sample MFP");
}

TEST(PanelCreationTest, WithoutACurrentPrinterHasNoAddressAndNoDomain) {
  PanelFixture f;
  f.host.hasPrinter = false;
  KorvelPrintPdeVx418JC& panel = f.make();
  EXPECT_NE(panel.ppd, nullptr);
  EXPECT_EQ(panel.mfpURL, std::nullopt);
  EXPECT_EQ(panel.preferenceName, std::nullopt);
  EXPECT_FALSE(anyDomainWritten(f));
}

TEST(PanelCreationTest, TakesThePpdAndTheBundlesResources) {
  PanelFixture f;
  KorvelPrintPdeVx418JC& panel = f.make();
  EXPECT_TRUE(panel.useConstraintHandling);
  EXPECT_EQ(panel.ppd, f.host.ppd.get());
  EXPECT_EQ(panel.ppdEncoding, NSISOLatin1StringEncoding);
  EXPECT_EQ(panel.modelStringRef, u"Korvel Sample MFP");
  EXPECT_EQ(panel.systemEncoding, NSMacOSRomanStringEncoding);
  ASSERT_TRUE(panel.requestData);
  EXPECT_EQ(*panel.requestData, fileBytes(buildBundleFolder() / "listfiles.xml"));
  ASSERT_TRUE(panel.debugData);
  EXPECT_EQ(*panel.debugData, fileBytes(buildBundleFolder() / "vwxyz.xml"));
  ASSERT_NE(panel.spaceImage, nullptr);
  EXPECT_EQ(panel.spaceImage->file, buildBundleFolder() / "space.png");
  EXPECT_FALSE(panel.tigerHDDFlag);
  EXPECT_FALSE(panel.hasInited);
  EXPECT_EQ(panel.thePDEName, std::nullopt);
  EXPECT_EQ(panel.panelView_, nullptr);
}

TEST(PanelCreationTest, TigerWithStorageSetsTheHddFlag) {
  for (const bool hardDisk : {false, true}) {
    PanelFixture f;
    f.env.capabilities.tiger = true;
    f.env.capabilities.hardDisk = hardDisk;
    EXPECT_EQ(f.make().tigerHDDFlag, hardDisk);
  }
}

// A host without constraint handling gives no PPD, like a host that has none.
TEST(PanelCreationTest, WithoutAPpdSkipsEveryPrinterStepYetWorks) {
  for (const bool constraintHandling : {true, false}) {
    SCOPED_TRACE(constraintHandling ? "host without a PPD" : "host without constraint handling");
    PanelFixture f;
    f.host.constraintHandling = constraintHandling;
    if (constraintHandling) f.host.ppd.reset();
    KorvelPrintPdeVx418JC& panel = f.make();
    EXPECT_EQ(panel.useConstraintHandling, constraintHandling);
    EXPECT_EQ(panel.ppd, nullptr);
    EXPECT_EQ(panel.ppdEncoding, 0u);
    EXPECT_EQ(panel.modelStringRef, std::nullopt);
    EXPECT_EQ(panel.mfpURL, std::nullopt);
    EXPECT_EQ(panel.preferenceName, std::nullopt);
    EXPECT_EQ(panel.requestData, std::nullopt);
    EXPECT_EQ(panel.debugData, std::nullopt);
    EXPECT_EQ(panel.folderList, std::nullopt);
    EXPECT_FALSE(panel.tigerHDDFlag);
    EXPECT_NE(panel.spaceImage, nullptr);  // read whether or not there is a PPD
    EXPECT_FALSE(anyDomainWritten(f));

    ASSERT_NE(panel.panelView(), nullptr);
    panel.willShow();
    EXPECT_TRUE(panel.restoreValuesAndReturnError(nullptr));
    EXPECT_EQ(f.control("printersAddressEditText").stringValue(), u"");
    EXPECT_TRUE(panel.saveValuesAndReturnError(nullptr));
    EXPECT_TRUE(f.host.settings.value(keys::kSpoolTime));
    EXPECT_TRUE(panel.shouldPrint());
  }
}

}  // namespace
}  // namespace jc::test
