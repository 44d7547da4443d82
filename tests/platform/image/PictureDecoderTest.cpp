/*
 * Checks the decoder that runs picture work on worker threads and hands the results back through
 * Pump(). Callers queue work with a callback, workers finish it in any order, and the callbacks
 * run inside Pump() on the thread that calls it. The tests call WaitIdle() before Pump(), so that
 * all results are ready and the counts are exact. A callback tied to an owner is dropped when that
 * owner has gone or been disabled.
 */
#include "platform/image/PictureDecoder.h"

#include <gtest/gtest.h>

#include <thread>

namespace mirel {
namespace {

std::string PngOf(int width, int height, uint32_t rgba) {
  return PictureCodec::EncodePng(*Picture::Filled(width, height, rgba, "made")).bytes;
}

TEST(PictureDecoder, CompletionsArriveOnlyInsidePumpOnTheCallingThread) {
  PictureDecoder decoder(3);
  EXPECT_EQ(decoder.ThreadCount(), 3);
  std::vector<std::pair<std::string, int>> got;
  std::thread::id caller = std::this_thread::get_id();
  bool onCaller = true;
  for (int i = 1; i <= 6; ++i)
    decoder.Decode(PngOf(i, 1, 0x102030ff), "p" + std::to_string(i), [&, i](DecodeResult r) {
      // No lock guards these captured variables, which works because callbacks run only inside
      // Pump() on this thread.
      onCaller = onCaller && std::this_thread::get_id() == caller;
      got.emplace_back(r.picture ? r.picture->Source() : r.error, r.picture ? r.picture->Width() : -i);
    });
  decoder.WaitIdle();
  EXPECT_TRUE(got.empty()) << "nothing is delivered before the pump";
  // Pending still counts results that are finished but not yet delivered, so it stays at 6
  // although the workers are idle.
  EXPECT_EQ(decoder.Pending(), 6u);
  EXPECT_EQ(decoder.Pump(), 6);
  EXPECT_TRUE(onCaller);
  ASSERT_EQ(got.size(), 6u);
  // Three workers may finish in any order, so each result is checked against itself: picture i was
  // made i pixels wide and named "p" plus i.
  for (auto& [name, width] : got) EXPECT_EQ(name, "p" + std::to_string(width));
  EXPECT_EQ(decoder.Pending(), 0u);
  EXPECT_EQ(decoder.Pump(), 0);
}

TEST(PictureDecoder, AFailedDecodeIsDeliveredWithItsError) {
  PictureDecoder decoder(1);
  DecodeResult result;
  bool called = false;
  decoder.Decode("garbage", "broken.jpg", [&](DecodeResult r) {
    called = true;
    result = std::move(r);
  });
  decoder.WaitIdle();
  decoder.Pump();
  ASSERT_TRUE(called);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("broken.jpg"), std::string::npos);
}

TEST(PictureDecoder, DropsCallbacksWhoseOwnerWentAwayOrWasDisabled) {
  PictureDecoder decoder(2);
  auto kept = std::make_shared<TaskOwner>();
  auto gone = std::make_shared<TaskOwner>();
  auto disabled = std::make_shared<TaskOwner>();
  std::vector<std::string> got;
  auto record = [&](DecodeResult r) { got.push_back(r.picture->Source()); };
  decoder.Decode(PngOf(2, 2, 0xffffffff), "kept", record, kept);
  decoder.Decode(PngOf(2, 2, 0xffffffff), "gone", record, gone);
  decoder.Decode(PngOf(2, 2, 0xffffffff), "disabled", record, disabled);
  decoder.Decode(PngOf(2, 2, 0xffffffff), "unowned", record);
  // This drops the test's only strong reference, so the request goes away only if the decoder does
  // not keep the owner alive itself.
  gone.reset();
  disabled->Disable();
  disabled->Enable();  // enabled again, but a newer epoch: the old request stays cancelled
  decoder.WaitIdle();
  decoder.Pump();
  // With two workers the order of delivery is not fixed, so the names are sorted before comparing.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"kept", "unowned"}));
}

TEST(PictureDecoder, DestroyingWithWorkQueuedDoesNotDeliverOrHang) {
  bool called = false;
  {
    // One worker and twenty large pictures make it likely that work is still queued when the block
    // ends and the destructor runs. The flag lives outside the block so it can be read afterwards.
    PictureDecoder decoder(1);
    std::string big = PngOf(512, 512, 0x336699ff);
    for (int i = 0; i < 20; ++i) decoder.Decode(big, "big", [&](DecodeResult) { called = true; });
  }
  EXPECT_FALSE(called);
}

TEST(PictureDecoder, EncodesPngOnAWorkerAndDeliversInThePump) {
  PictureDecoder decoder(2);
  auto picture = Picture::Filled(30, 20, 0x11223344, "enc");
  EncodeResult png;
  int calls = 0;
  decoder.EncodePng(picture, [&](EncodeResult r) {
    ++calls;
    png = std::move(r);
  });
  EncodeResult missing;
  // A null picture does not vanish silently: its callback runs with a failed result, which is why
  // Pump() below delivers 2.
  decoder.EncodePng(nullptr, [&](EncodeResult r) { missing = std::move(r); });
  decoder.WaitIdle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(decoder.Pump(), 2);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(png) << png.error;
  DecodeResult back = PictureCodec::Decode(png.bytes, "back");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.picture->Pixels(), picture->Pixels());
  EXPECT_FALSE(missing);
}

TEST(PictureDecoder, DecodeNowDecodesOnTheSpot) {
  DecodeResult r = PictureDecoder::DecodeNow(PngOf(3, 2, 0xff00ffff), "now");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.picture->PixelAt(2, 1), 0xff00ffffu);
}

}  // namespace
}  // namespace mirel
