/*
 * Finds the MIDI bytes for a song id, either in the sound bank or in a named file, and turns them
 * into events timed in seconds. Both sources meet in one parse and conversion at the end. A song
 * that is not there to play comes back as `Ausente`, one that is there but cannot be read as
 * `Falha`.
 */
#include "som/musica.hpp"

#include <fmt/format.h>

namespace programa::som {

namespace midi = engine::formats::midi;

namespace {

constexpr std::uint8_t TIPO_CABECALHO = 18;
constexpr std::uint8_t TIPO_MIDI = 20;

}  // namespace

MusicaCarregada musica_para_eventos(const engine::recursos::Recursos& recursos,
                                    const ConfigSom& config, std::uint16_t id) {
  const bool do_banco = config.fonte_musica == FonteMusica::banco;
  engine::Bytes bytes;
  std::int16_t transposicao = 0;
  // A header that cannot be had counts as none.
  auto registro = recursos.objeto(id, TIPO_CABECALHO);
  // The bank needs the header, which names the MIDI object. Files can do without it unless the
  // configuration demands it.
  if (!registro && (do_banco || config.exigir_cabecalho))
    return Ausente{fmt::format("music {}: no type 18 header", id)};
  if (registro) {
    auto cabecalho = midi::cabecalho_musica(*registro);
    // A header that is present but malformed fails the song even when its notes would come from a
    // file.
    if (!cabecalho) return Falha{std::move(cabecalho.error())};
    if (do_banco) {
      auto dados = recursos.objeto(cabecalho->midi, TIPO_MIDI);
      if (!dados) return Falha{std::move(dados.error())};
      bytes = std::move(*dados);
      // Only bank songs are transposed; a file is played with 0.
      transposicao = cabecalho->transposicao;
    }
  }
  if (!do_banco) {
    const auto nome = config.musicas.find(id);
    if (nome == config.musicas.end())
      return Ausente{fmt::format("music {}: not in the 'musicas' table", id)};
    // An empty folder is the game folder itself, not a path from the root.
    const std::string arquivo = config.pasta_musicas.empty()
                                    ? fmt::format("{}.mid", nome->second)
                                    : fmt::format("{}/{}.mid", config.pasta_musicas, nome->second);
    auto dados = recursos.ler_arquivo_do_jogo(arquivo);
    if (!dados) return Falha{std::move(dados.error())};
    bytes = std::move(*dados);
  }
  auto arquivo = midi::ler_smf(bytes);
  if (!arquivo) return Falha{fmt::format("music {}: {}", id, arquivo.error())};
  return midi::tempo_para_segundos(*arquivo, config.canais_midi, transposicao,
                                   config.canal_percussao);
}

std::vector<std::uint16_t> musicas_existentes(const engine::recursos::Recursos& recursos,
                                              std::uint16_t de, std::uint16_t ate) {
  std::vector<std::uint16_t> ids;
  // The counter is wider than the ids: with `ate` at 65535 a 16-bit one would wrap to 0 and never
  // end.
  for (std::uint32_t id = de; id <= ate; ++id) {
    // Only the header's presence is tested, so a listed id can still give `Falha` when loaded.
    if (recursos.objeto(static_cast<std::uint16_t>(id), TIPO_CABECALHO)) {
      ids.push_back(static_cast<std::uint16_t>(id));
    }
  }
  return ids;
}

}  // namespace programa::som
