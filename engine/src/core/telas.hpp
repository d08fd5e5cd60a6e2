#pragma once
// The game's screens drawn from its window layouts. Here: the bitmap provider that layouts draw
// their pictures with.

#include <string>
#include <vector>

#include "formats/janela.hpp"
#include "recursos.hpp"

namespace engine::core::telas {

// A provider of the bank's bitmaps (kind 2 objects), read and decoded anew on every call. A
// bitmap that cannot be had gives nothing and appends "bitmap {id}: {error}" to `avisos`. The
// hub and the list must outlive the provider.
formats::janela::ProvedorDeBitmaps bitmap_do_banco(const recursos::Recursos& recursos,
                                                   std::vector<std::string>& avisos);

}  // namespace engine::core::telas
