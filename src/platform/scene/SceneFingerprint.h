#pragma once
// A 64-bit fingerprint of everything a canvas shows: for every node the renderer would visit
// (active, not destroyed, not faded out), its place on the display (world matrix and rect), its
// opacity, its enabled rect masks and every field of its enabled images and texts that changes
// the picture (colour, picture, fill, text, font, alignment, ...). Two equal fingerprints mean the
// same frame, so a display whose fingerprint did not move need not be drawn again.
//
// It reads the scene as it is, so a change made by any code (a tween, a layout, a behaviour
// writing a public field) shows up without the writer telling anyone. A picture is known by its
// serial, never by its address, and a live picture also by its producer's frame, so a new video
// frame is seen although the picture stays the same. What is drawn outside the scene (pixels written straight into a texture) must be
// announced with Scene::MarkChanged.

#include <cstdint>

namespace mirel {

class Node;
class Image;
class Text;

uint64_t VisibleFingerprint(const Node& root);
// The same for one image or text alone (what it shows wherever it is drawn).
uint64_t GraphicFingerprint(const Image& image);
uint64_t GraphicFingerprint(const Text& text);

}  // namespace mirel
