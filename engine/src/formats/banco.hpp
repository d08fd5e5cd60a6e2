#pragma once
// A resource bank: an index (.NDX) and a data file (.DAT) holding the game's objects by key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::banco {

struct Chave {
  std::uint8_t tipo = 0;
  std::uint16_t id = 0;

  friend bool operator==(const Chave&, const Chave&) = default;
  // "Chave { tipo: 2, id: 5 }"
  std::string texto() const;
};

struct HashChave {
  std::size_t operator()(const Chave& c) const noexcept {
    return (static_cast<std::size_t>(c.tipo) << 16) | c.id;
  }
};

struct RegistroBanco {
  std::uint64_t inicio = 0;   // first stored byte inside the .DAT
  std::uint64_t tamanho = 0;  // stored bytes
  Chave chave;
  std::uint8_t flags = 0;  // bit 0: LZSS-packed
};

class BancoObjetos {
 public:
  // `caminho` is the bank's path without extension (game folder / bank name).
  static Resultado<BancoObjetos> abrir(const std::filesystem::path& caminho);

  // Checks and indexes the two files' bytes.
  static Resultado<BancoObjetos> ler_indice(std::string nome, Span ndx, Bytes dat);

  // No object (nullopt), the object's bytes, or an error when it cannot be unpacked.
  Resultado<std::optional<Bytes>> objeto(std::uint16_t id, std::uint8_t tipo) const;

  std::string nome;
  Bytes dados;
  std::vector<RegistroBanco> registros;
  std::unordered_map<Chave, std::size_t, HashChave> indice;
};

// Reads `caminho` with its extension set to `extensao` upper-cased, then lower-cased.
Resultado<Bytes> ler_arquivo_com_extensao(const std::filesystem::path& caminho,
                                          std::string_view extensao);

}  // namespace engine::formats::banco
