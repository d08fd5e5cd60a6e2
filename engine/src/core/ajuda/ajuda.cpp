/*
 * Builds the help from its configuration and help file, then moves it between topics. The
 * configuration is read first because it names the help file; assembly then converts the pictures,
 * reads the keywords and picks the starting topic. A request by context starts afresh with an
 * empty back stack, while a jump pushes the topic being left. Both routes and the back button
 * reset the scroll and record the topic reached in one bounded history.
 */
#include "core/ajuda/ajuda.hpp"

#include <array>
#include <utility>

#include "formats/hlp/imagens.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::ajuda {

namespace hlp = formats::hlp;

namespace {

// The picture in the screen palette: each value it uses is matched once. A picture's distinct
// values are bytes of its packed data, so the matching stays in proportion to the file.
ImagemAjuda na_paleta(hlp::ImagemIndexadaHlp imagem, std::span<const Rgb> paleta) {
  // Marks a value not matched yet. It lies outside 0 to 255, so it cannot be confused with a
  // palette index, which is why the map holds 16-bit entries.
  constexpr std::int16_t kSemCor = -1;
  std::array<std::int16_t, 256> mapa;
  mapa.fill(kSemCor);
  std::uint8_t* p = imagem.valores.data();
  const std::size_t n = imagem.valores.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t& m = mapa[p[i]];
    if (m == kSemCor) {
      const auto proxima = formats::paleta::cor_mais_proxima(paleta, imagem.cores[p[i]]);
      // With no nearest colour to be had, the value falls back to index 0.
      m = static_cast<std::int16_t>(proxima ? proxima->indice & 0xFF : 0);
    }
    // Overwriting in place is sound because each byte is read before it is replaced and is not
    // visited again.
    p[i] = static_cast<std::uint8_t>(m);
  }
  return {imagem.largura, imagem.altura, std::move(imagem.valores)};
}

}  // namespace

Resultado<Ajuda> Ajuda::carregar(const recursos::Recursos& recursos, std::span<const Rgb> paleta) {
  auto config = ConfigAjuda::carregar(recursos, kArquivoConfig);
  if (!config) return std::unexpected(std::move(config.error()));
  auto bytes = recursos.ler_arquivo_do_jogo(config->arquivo);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto arquivo = hlp::abrir(std::move(*bytes));
  if (!arquivo) return std::unexpected(std::move(arquivo.error()));
  return montar(std::move(*config), std::move(*arquivo), paleta);
}

Resultado<Ajuda> Ajuda::montar(ConfigAjuda config, hlp::ArquivoHlp arquivo_hlp,
                               std::span<const Rgb> paleta) {
  Ajuda ajuda;
  ajuda.config = std::move(config);
  ajuda.arquivo_hlp = std::move(arquivo_hlp);
  // Refers to the member, since the parameter has been moved from; the keywords read below hold
  // views into this file's bytes.
  const hlp::ArquivoHlp& arquivo = ajuda.arquivo_hlp;

  // One budget is shared by all the pictures, so it is created outside the loops.
  hlp::OrcamentoImagens orcamento;
  for (const auto& topico : arquivo.topicos) {
    for (const auto& paragrafo : topico.paragrafos) {
      for (const auto& trecho : paragrafo.trechos) {
        const auto* imagem = std::get_if<hlp::TrechoImagem>(&trecho);
        if (imagem == nullptr || ajuda.imagens.contains(imagem->numero)) continue;
        auto lida = hlp::ler_imagem_indexada(arquivo, imagem->numero, orcamento);
        if (!lida) return std::unexpected(std::move(lida.error()));
        ajuda.imagens.emplace(imagem->numero, na_paleta(std::move(*lida), paleta));
      }
    }
  }

  auto palavras = hlp::ler_palavras_chave(arquivo);
  if (!palavras) return std::unexpected(std::move(palavras.error()));
  ajuda.palavras = std::move(*palavras);

  if (!arquivo.topicos.empty()) {
    // Without topics this is skipped, leaving the history empty and `topico_atual` null.
    ajuda.topico = arquivo.topico_do_contexto(ajuda.config.contexto_indice).value_or(0);
    ajuda.lista_historico.push_back(ajuda.topico);
  }
  return ajuda;
}

const hlp::TopicoHlp* Ajuda::topico_atual() const {
  if (topico >= arquivo_hlp.topicos.size()) return nullptr;
  return &arquivo_hlp.topicos[topico];
}

std::uint64_t Ajuda::limite_historico() const {
  if (!config.janelas) return kLimiteHistoricoPadrao;
  return std::max<std::uint64_t>(config.janelas->historico.maximo.valor, 1);
}

// The limit is at least 1, so the entry just added survives the trimming. With a limit of 40, the
// 41st entry pushes out the oldest.
void Ajuda::registrar_no_historico(std::size_t t) {
  lista_historico.push_back(t);
  while (lista_historico.size() > limite_historico()) lista_historico.pop_front();
}

bool Ajuda::ir_para_contexto(std::uint32_t contexto) {
  const auto t = arquivo_hlp.topico_do_contexto(contexto);
  if (!t) return false;
  topico = *t;
  pilha_voltar.clear();
  rolagem = 0;
  aberto = std::monostate{};
  registrar_no_historico(*t);
  return true;
}

bool Ajuda::ir_para_indice() {
  return ir_para_contexto(config.contexto_indice);
}

void Ajuda::saltar_para(std::size_t t) {
  if (t >= arquivo_hlp.topicos.size()) return;
  // A jump to the current topic leaves the back stack alone, so going back never lands on the page
  // already shown because of it, yet the history still gets a repeat.
  if (t != topico) pilha_voltar.push_back(topico);
  topico = t;
  rolagem = 0;
  registrar_no_historico(t);
}

void Ajuda::executar_botao(AcaoBotao acao) {
  switch (acao) {
    case AcaoBotao::conteudo:
      // Unlike `ir_para_indice`, this is a jump: the back stack is kept and gains the topic being
      // left.
      if (const auto t = arquivo_hlp.topico_do_contexto(config.contexto_indice)) saltar_para(*t);
      break;
    case AcaoBotao::busca:
      if (config.janelas && !palavras.empty()) aberto = EstadoBusca{};
      break;
    case AcaoBotao::voltar:
      if (!pilha_voltar.empty()) {
        // The topic being left is not pushed anywhere, so repeated presses walk further back until
        // the stack is empty.
        topico = pilha_voltar.back();
        pilha_voltar.pop_back();
        rolagem = 0;
        registrar_no_historico(topico);
      }
      break;
    case AcaoBotao::historico:
      if (config.janelas) {
        // Entry 0 is the newest, normally the current topic, so the selection starts at entry 1,
        // the one before it, when there is one.
        janela_historico = {JanelaHistorico::kAtiva,
                            lista_historico.size() >= 2 ? std::size_t{1} : std::size_t{0}, 0};
      }
      break;
    case AcaoBotao::anterior:
    case AcaoBotao::seguinte: {
      const auto* atual = topico_atual();
      if (atual == nullptr) break;
      // These are browse numbers and not topic indices, hence the lookup before the jump.
      const auto& numero = acao == AcaoBotao::anterior ? atual->anterior : atual->seguinte;
      if (!numero) break;
      if (const auto t = arquivo_hlp.topico_do_numero(static_cast<std::uint32_t>(*numero)))
        saltar_para(*t);
      break;
    }
  }
}

void Ajuda::definir_area(std::int16_t largura, std::int16_t altura) {
  if (!config.posicao_padrao) return;
  // The floor of 1 rules out a division by zero. For a screen 640 wide, a divisor of 3 and a right
  // margin of 10, the window spans x from 213 to 630.
  const std::int32_t divisor = std::max<std::int32_t>(config.posicao_padrao->divisor_x, 1);
  config.externo = {static_cast<std::int16_t>(largura / divisor), 0,
                    static_cast<std::int16_t>(largura - config.posicao_padrao->margem_direita),
                    altura};
}

}  // namespace engine::core::ajuda
