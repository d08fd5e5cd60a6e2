/*
 * Renders the game's effects and songs to WAV files under one folder. exportar_sons reads the
 * settings, checks the rate and the tail, makes the folders, writes the effects and then takes the
 * songs one by one: events, length check, rendering through a mixer of their own, header, file.
 * Limits are tested before the work that relies on them, so the order of those steps matters. A
 * song that cannot be exported by its name, length or absence is reported and skipped, while a
 * load or write failure ends the whole export.
 */
#include "som/exportar.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "formats/som.hpp"
#include "som/config.hpp"
#include "som/mixer.hpp"
#include "som/musica.hpp"
#include "som/sintetizador/sintetizador.hpp"
#include "som/som.hpp"

namespace programa::som {

namespace {

namespace fs = std::filesystem;
namespace wav = engine::formats::som;
using engine::falha;
using engine::Resultado;

constexpr std::uint8_t TIPO_EFEITO = 5;
constexpr std::uint16_t ULTIMO_EFEITO = 1023;
constexpr std::uint16_t PRIMEIRA_MUSICA_DO_BANCO = 10000;
constexpr std::uint16_t ULTIMA_MUSICA_DO_BANCO = 20999;
constexpr std::uint64_t QUADROS_POR_CHAMADA = 1024;
constexpr std::size_t CABECALHO_WAV = 44;

// The flush at each line lets progress show during a long export, even when the output is piped.
template <class... A>
void linha(std::FILE* f, fmt::format_string<A...> forma, A&&... args) {
  fmt::print(f, forma, std::forward<A>(args)...);
  std::fputc('\n', f);
  std::fflush(f);
}

std::string texto(const fs::path& p) {
  return engine::recursos::texto_do_caminho(p);
}

// The error_code overload reports failure without throwing, and a folder that already exists is no
// error.
Resultado<void> criar_pasta(const fs::path& pasta) {
  std::error_code erro;
  fs::create_directories(pasta, erro);
  if (erro) return falha("{}: {}", texto(pasta), erro.message());
  return {};
}

// The tail in frames: the product in a 32-bit float, truncated; negative or NaN gives 0.
std::uint64_t quadros_da_cauda(const ConfigSom& config) {
  const float produto = config.cauda_exportacao_s * static_cast<float>(config.taxa_saida);
  // Written as a negation so that NaN, which fails every comparison, also lands here.
  if (!(produto > 0.0F)) return 0;
  // The constant is 2 to the 64th. Converting such a float to 64 bits is undefined, so it
  // saturates, and the caller's frame limit then rejects it.
  if (produto >= 18446744073709551616.0F) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(produto);
}

// A name from som.json goes into a file name: one piece that stays in the folder.
bool nome_simples(std::string_view nome) {
  // The explicit length 4 keeps the NUL in the set of refused characters; a plain literal would
  // end before it.
  return !nome.empty() && nome != "." && nome != ".." &&
         nome.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos &&
         engine::recursos::verificar_nome(nome).has_value();
}

void anexar_pcm(engine::Bytes& pcm, std::span<const float> amostras) {
  for (const float x : amostras) {
    // Going through an unsigned type gives the low byte first for negative samples too: -2 is
    // 0xFFFE, stored as FE then FF.
    const auto v = static_cast<std::uint16_t>(wav::amostra_16(x));
    pcm.push_back(static_cast<std::uint8_t>(v));
    pcm.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

// Effects 0 to 1023 that exist and decode; the count written to `efeitos`.
Resultado<std::uint64_t> exportar_efeitos(const engine::recursos::Recursos& recursos,
                                          const ConfigSom& config, const fs::path& efeitos,
                                          const std::optional<fs::path>& tocados) {
  std::uint64_t escritos = 0;
  for (std::uint32_t id = 0; id <= ULTIMO_EFEITO; ++id) {
    auto bytes = recursos.objeto(static_cast<std::uint16_t>(id), TIPO_EFEITO);
    if (!bytes) continue;
    auto amostras = wav::decodificar_efeito(*bytes);
    if (!amostras) continue;
    // Three digits are a minimum: 7 gives efeito_007.wav and 1023 gives efeito_1023.wav.
    const std::string nome = fmt::format("efeito_{:03}.wav", id);
    const auto imagem = wav::escrever_wav(*amostras, config.taxa_efeitos, 1, 8);
    if (auto g = gravar_arquivo_exportado(efeitos / nome, imagem); !g) return falha(g.error());
    if (tocados) {
      // Drops the last partial block: 2000 samples with a block of 512 leave 1536, and an effect
      // shorter than one block leaves none. The caller sets `tocados` only for a block above 0,
      // which the dereference and the modulo need.
      const std::size_t n = amostras->size() - amostras->size() % *config.bloco_efeitos;
      const auto cortado =
          wav::escrever_wav(std::span(*amostras).first(n), config.taxa_efeitos, 1, 8);
      if (auto g = gravar_arquivo_exportado(*tocados / nome, cortado); !g) return falha(g.error());
    }
    ++escritos;
  }
  return escritos;
}

// The ids to render: the `musicas` table, and with the bank as source every song it holds.
std::vector<std::uint16_t> lista_de_musicas(const engine::recursos::Recursos& recursos,
                                            const ConfigSom& config, const OpcoesSom& opcoes) {
  std::vector<std::uint16_t> ids;
  for (const auto& [id, nome] : config.musicas) ids.push_back(id);
  if (config.fonte_musica == FonteMusica::banco) {
    const auto do_banco =
        musicas_existentes(recursos, PRIMEIRA_MUSICA_DO_BANCO, ULTIMA_MUSICA_DO_BANCO);
    ids.insert(ids.end(), do_banco.begin(), do_banco.end());
  }
  // Both unique and the binary search below need sorted ids. A song found in the table and in the
  // bank is then rendered once.
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (opcoes.exportar_musica) {
    const bool tem = std::ranges::binary_search(ids, *opcoes.exportar_musica);
    // A requested id that is not in the list leaves it empty, so no song is rendered and no error
    // is raised.
    ids.clear();
    if (tem) ids.push_back(*opcoes.exportar_musica);
  }
  return ids;
}

}  // namespace

Resultado<void> gravar_arquivo_exportado(const fs::path& caminho,
                                         std::span<const std::uint8_t> bytes) {
  return engine::gravar_atomico(caminho, bytes);
}

Resultado<void> exportar_sons(const engine::recursos::Recursos& recursos, const OpcoesSom& opcoes,
                              const fs::path& pasta) {
  auto config = ConfigSom::carregar(recursos, ARQUIVO_SOM);
  if (!config) return falha(std::move(config.error()));
  if (auto t = verificar_taxa_saida(*config); !t) return t;
  const std::uint64_t cauda = quadros_da_cauda(*config);
  // This must come before the songs: the subtraction of `cauda` from the limit below is unsigned
  // and would wrap.
  if (cauda > MAXIMO_QUADROS_EXPORTADOS) {
    return falha("{}: cauda_exportacao_s \u00d7 taxa_saida = {} frames (at most {})", ARQUIVO_SOM,
                 cauda, MAXIMO_QUADROS_EXPORTADOS);
  }

  const fs::path efeitos = pasta / "efeitos";
  const fs::path musicas = pasta / "musicas";
  std::optional<fs::path> tocados;
  if (config->bloco_efeitos && *config->bloco_efeitos > 0 && !opcoes.exportar_musica)
    tocados = pasta / "efeitos_tocados";
  for (const fs::path* p : {&efeitos, &musicas}) {
    if (auto c = criar_pasta(*p); !c) return c;
  }
  if (tocados) {
    if (auto c = criar_pasta(*tocados); !c) return c;
  }

  std::uint64_t escritos = 0;
  if (!opcoes.exportar_musica) {
    auto feitos = exportar_efeitos(recursos, *config, efeitos, tocados);
    if (!feitos) return falha(std::move(feitos.error()));
    escritos = *feitos;
  }
  linha(stdout, "{} effects in {}", escritos, texto(efeitos));

  const std::uint32_t taxa = config->taxa_saida;
  for (const std::uint16_t id : lista_de_musicas(recursos, *config, opcoes)) {
    const auto nome = config->musicas.find(id);
    // Only names from the table are tested; a bank song without an entry gets the fixed word
    // "banco" in its file name.
    if (nome != config->musicas.end() && !nome_simples(nome->second)) {
      linha(stderr, "music {}: '{}' is not a plain file name: not exported", id, nome->second);
      continue;
    }
    auto carregada = musica_para_eventos(recursos, *config, id);
    if (const auto* f = std::get_if<Falha>(&carregada)) return falha(f->texto);
    if (const auto* a = std::get_if<Ausente>(&carregada)) {
      linha(stdout, "{}: not exported (the original does not play it)", a->texto);
      continue;
    }
    auto& eventos = std::get<std::vector<mixer::EventoMidi>>(carregada);
    // The song's length is known before anything is rendered, so a few bytes of MIDI cannot ask
    // for endless sound.
    const auto quadros = mixer::quadros_ate_o_fim(eventos, taxa, QUADROS_POR_CHAMADA,
                                                  MAXIMO_QUADROS_EXPORTADOS - cauda);
    // The limit was lowered by the tail, so song and tail together stay within the maximum.
    if (!quadros) {
      linha(stderr, "music {}: longer than {} frames: not exported", id, MAXIMO_QUADROS_EXPORTADOS);
      continue;
    }

    // A new mixer and synthesizer for each song keep notes of the previous one out of this file.
    auto m =
        mixer::Mixer::novo(taxa, sintetizador::criar_sintetizador(recursos, *config, opcoes, taxa),
                           config->volume_musica, 0.0F);
    m.tocar_musica(std::move(eventos));
    // The image is built in place: the header's room first, filled once the size is known.
    engine::Bytes pcm(CABECALHO_WAV, 0);
    // A frame is two channels of two bytes, so 1024 frames with the header take 4140 bytes.
    pcm.reserve(static_cast<std::size_t>(CABECALHO_WAV + (*quadros + cauda) * 4));
    std::vector<float> bloco(2 * QUADROS_POR_CHAMADA);
    // The song is rendered in whole calls of 1024 frames, the same size given to the length count
    // above.
    while (m.eventos_pendentes()) {
      m.renderizar(bloco);
      anexar_pcm(pcm, bloco);
    }
    // The tail in pieces of whole 64-frame blocks, as one call would split it.
    for (std::uint64_t resta = cauda; resta > 0;) {
      // A tail of 2500 frames goes out as 1024, 1024 and 452.
      const std::uint64_t q = std::min(resta, QUADROS_POR_CHAMADA);
      const std::span<float> parte = std::span(bloco).first(static_cast<std::size_t>(2 * q));
      m.renderizar(parte);
      anexar_pcm(pcm, parte);
      resta -= q;
    }

    const fs::path arquivo =
        musicas /
        fmt::format("{}_{}.wav", id, nome != config->musicas.end() ? nome->second : "banco");
    // The header counts only the sample bytes, so its own room is taken off before it is copied
    // over the zeros at the front.
    const std::uint64_t dados = pcm.size() - CABECALHO_WAV;
    const auto cabecalho = wav::cabecalho_wav(dados, taxa, 2, 16);
    std::ranges::copy(cabecalho, pcm.begin());
    linha(stdout, "{} ({:.1f} s)", texto(arquivo), static_cast<double>(dados / 4) / taxa);
    if (auto g = gravar_arquivo_exportado(arquivo, pcm); !g) return g;
  }
  return {};
}

}  // namespace programa::som
