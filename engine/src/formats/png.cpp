#include "formats/png.hpp"

#include <png.h>

#include <array>
#include <cstring>
#include <limits>

namespace engine::formats::png {

ImagemRgb rgb_do_quadro(const quadro::Quadro& quadro, std::span<const Rgb> tabela) {
  // One lookup per index value, then one store per pixel: this runs once a frame. Each colour
  // is four bytes; the fourth lands on the next pixel's first, which that pixel then writes,
  // and the last pixel takes its three bytes alone.
  std::array<std::array<std::uint8_t, 4>, 256> cores{};
  for (std::size_t i = 0; i < cores.size(); ++i) {
    const Rgb& c = i < tabela.size() ? tabela[i] : kForaDaPaleta;
    cores[i] = {c[0], c[1], c[2], 0};
  }
  ImagemRgb imagem{quadro.largura, quadro.altura, {}};
  const std::size_t n = quadro.pixels.size();
  imagem.pixels.resize(n * 3);
  if (n == 0) return imagem;
  std::uint8_t* saida = imagem.pixels.data();
  const std::uint8_t* indices = quadro.pixels.data();
  for (std::size_t i = 0; i + 1 < n; ++i, saida += 3)
    std::memcpy(saida, cores[indices[i]].data(), 4);
  std::memcpy(saida, cores[indices[n - 1]].data(), 3);
  return imagem;
}

Resultado<Bytes> codificar(const ImagemRgb& imagem) {
  constexpr auto kMaximo = std::numeric_limits<png_uint_32>::max() / 4;
  if (imagem.largura == 0 || imagem.altura == 0 || imagem.largura > kMaximo ||
      imagem.altura > kMaximo || imagem.pixels.size() != 3 * imagem.largura * imagem.altura) {
    return falha("png: invalid picture {}x{}", imagem.largura, imagem.altura);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(imagem.largura);
  png.height = static_cast<png_uint_32>(imagem.altura);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t tamanho = 0;
  if (!png_image_write_to_memory(&png, nullptr, &tamanho, 0, imagem.pixels.data(), 0, nullptr)) {
    return falha("png: {}", png.message);
  }
  Bytes saida(tamanho);
  if (!png_image_write_to_memory(&png, saida.data(), &tamanho, 0, imagem.pixels.data(), 0,
                                 nullptr)) {
    return falha("png: {}", png.message);
  }
  saida.resize(tamanho);
  return saida;
}

Resultado<ImagemRgb> decodificar(Span bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    return falha("png: {}", png.message);
  }
  // A declared size is not trusted beyond a sane picture.
  constexpr std::uint64_t kPixelsMaximos = std::uint64_t{1} << 26;
  if (static_cast<std::uint64_t>(png.width) * png.height > kPixelsMaximos) {
    png_image_free(&png);
    return falha("png: picture of {}x{} too large", png.width, png.height);
  }
  png.format = PNG_FORMAT_RGB;
  ImagemRgb imagem{png.width, png.height, {}};
  imagem.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, imagem.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return falha("png: {}", png.message);
  }
  return imagem;
}

}  // namespace engine::formats::png
