// Help files: the title alone, then the whole file as the help opens it (container, small
// internal files, topics, maps), its keywords, every picture it holds, and the help runtime
// built over it with the shipped configuration, its window drawn.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "alvo.hpp"
#include "base/json.hpp"
#include "core/ajuda/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "formats/hlp/imagens.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

using namespace engine;

const core::ajuda::ConfigAjuda& config() {
  static const core::ajuda::ConfigAjuda c = [] {
    auto valor = json::analisar(fixture::dado_distribuido("ajuda.json"));
    auto lido = valor ? core::ajuda::ConfigAjuda::ler_json(*valor)
                      : Resultado<core::ajuda::ConfigAjuda>(falha(valor.error()));
    return lido.value_or(core::ajuda::ConfigAjuda{});
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const Span entrada(dados, tamanho);
  (void)hlp::ler_titulo(entrada);

  // The small internal files on their own, even when the whole file fails later.
  if (auto diretorio = hlp::ler_conteiner(entrada)) {
    hlp::ArquivoHlp arquivo;
    arquivo.dados.assign(entrada.begin(), entrada.end());
    arquivo.diretorio = std::move(*diretorio);
    (void)hlp::ler_frases(arquivo);
    (void)hlp::ler_fontes(arquivo);
  }

  auto arquivo = hlp::abrir(Bytes(entrada.begin(), entrada.end()));
  if (!arquivo) return 0;
  (void)hlp::ler_palavras_chave(*arquivo);
  // Every picture file, those no topic shows too, within one picture's worth of pixels: the
  // runtime below reads the shown ones with the whole budget.
  hlp::OrcamentoImagens orcamento{.pixels = std::uint64_t{hlp::kLadoMaximoImagem} *
                                            hlp::kLadoMaximoImagem};
  for (const auto& [nome, offset] : arquivo->diretorio) {
    if (nome.size() < 3 || nome.size() > 7 || !nome.starts_with("bm")) continue;
    std::uint32_t numero = 0;
    bool decimal = true;
    for (const char c : std::string_view(nome).substr(2)) {
      decimal = decimal && c >= '0' && c <= '9';
      numero = numero * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (!decimal || numero > 0xFFFF) continue;
    (void)hlp::ler_imagem_indexada(*arquivo, static_cast<std::uint16_t>(numero), orcamento);
  }
  const std::vector<hlp::Rgb> paleta = {{0, 0, 0}, {255, 255, 255}, {0, 128, 0}};
  auto ajuda = core::ajuda::Ajuda::montar(config(), std::move(*arquivo), paleta);
  if (!ajuda) return 0;
  // The navigation over whatever topics and maps the file holds.
  using core::ajuda::AcaoBotao;
  for (const auto acao : {AcaoBotao::seguinte, AcaoBotao::anterior, AcaoBotao::conteudo,
                          AcaoBotao::voltar, AcaoBotao::busca, AcaoBotao::historico})
    ajuda->executar_botao(acao);
  for (std::uint32_t c = 0; c < 4; ++c) (void)ajuda->ir_para_contexto(c);
  // The window drawn as each frame does: the current topic laid out with its scroll bar, then a
  // pop-up of topic 0 and the search dialog with a typed letter.
  {
    static const std::vector<fonte::FonteCarregada> fontes{
        fixture::fonte_carregada(teste_janelas::fonte_fixa(6, 9))};
    auto q = quadro::Quadro::novo(640, 480, 0);
    ajuda->definir_area(640, 442);
    ajuda->rolar(fontes, 1073741823);
    ajuda->desenhar(q, fontes);
    ajuda->abrir_popup(fontes, 0, {330, 100, 340, 110});
    ajuda->desenhar(q, fontes);
    ajuda->executar_botao(AcaoBotao::busca);
    (void)ajuda->tecla(fontes, "A", false, false);
    (void)ajuda->tecla(fontes, "Return", false, false);
    ajuda->desenhar(q, fontes);
    (void)ajuda->tecla(fontes, "Escape", false, false);
  }
  // A few keyword positions, as the search dialog shows one keyword's at a time.
  int restam = 4096;
  for (const auto& palavra : ajuda->palavras) {
    for (const std::uint32_t p : palavra.posicoes) {
      if (restam-- == 0) return 0;
      if (const auto t = ajuda->arquivo_hlp.topico_da_posicao(p)) ajuda->saltar_para(*t);
    }
  }
  return 0;
}
