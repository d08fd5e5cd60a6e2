// The yard window's strip panel: mode and queen buttons, user buttons, bars and numbers.

#include <algorithm>
#include <string>
#include <utility>

#include "core/partida/partida.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "core/telas/telas.hpp"

namespace engine::core::quintal_mapa {

namespace {

using I64 = std::int64_t;
namespace fj = formats::janela;

// Wraps to the low 16 bits, so 32768 becomes -32768.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Touches one flag and keeps the others. Passing false also clears a pressed look that the
// template itself carried.
void premido(fj::ElementoJanela& e, bool sim) {
  e.flags = static_cast<std::uint16_t>(sim ? e.flags | fj::kFlagAlternativo
                                           : e.flags & ~fj::kFlagAlternativo);
}

// Returns (ink, paper), with 0 on 15 for an index past the colour table.
std::pair<std::uint8_t, std::uint8_t> cores(const interface::Interface& interface,
                                            std::uint8_t indice) {
  if (indice >= interface.cores.size()) return {0, 15};
  return {interface.cores[indice].tinta, interface.cores[indice].fundo};
}

}  // namespace

// Packs the two pictures into one number, bitmaps[0] low and bitmaps[1] high: 300 and 301 give 300
// + 301 * 65536 = 19726636. States 0 and 2 count as not pressed; other states count as pressed.
BotaoUsuarioFaixa BotaoUsuarioFaixa::da_partida(const partida::EstadoBotao& botao) {
  return {botao.nome,
          static_cast<std::uint32_t>(botao.bitmaps[0]) |
              (static_cast<std::uint32_t>(botao.bitmaps[1]) << 16),
          botao.estado != 0 && botao.estado != 2};
}

// Draws in layers: background, template, bars, then numbers. The returned list starts with what
// the template drawing reports and continues with what the bars report; the early returns keep
// what has been gathered so far.
std::vector<std::string> QuintalMapa::construir(Quadro& quadro, const recursos::Recursos& recursos,
                                                const interface::Interface& interface,
                                                const Estado& estado,
                                                std::span<const BotaoUsuarioFaixa> botoes,
                                                bool com_valores) const {
  const auto& faixa = interface.moldura.faixa;
  // The width is held to 32767 because a larger one would wrap to a negative right edge.
  quadro.preencher(
      {0, 0, s16(static_cast<I64>(std::min<std::size_t>(quadro.largura, 32767))), faixa.altura},
      faixa.fundo, faixa.fundo);

  // The buttons' looks belong to this one drawing, so they go into a copy and the loaded template
  // stays as it was. The copy's positions are not changed, which lets the later steps measure from
  // modelo.
  LayoutJanela copia = modelo;
  const std::size_t m = modo(estado);
  // Value 1 picks the first queen button and other values the second, so one of the two is shown
  // pressed and the other released.
  const std::string& rainha_premida =
      estado.castas.LayDownQueenMode == 1 ? config.botoes_rainhas[0] : config.botoes_rainhas[1];
  for (fj::ElementoJanela& e : copia.elementos) {
    const std::string& n = e.nome;
    // Buttons are matched by object name, and the first match wins when two share a name.
    if (const auto b = std::ranges::find(botoes, n, &BotaoUsuarioFaixa::nome); b != botoes.end()) {
      // Only a two-picture control takes the new pictures; another kind of control still gets the
      // pressed flag.
      if (auto* par = std::get_if<fj::DuasImagens>(&e.controle)) {
        par->primeira = static_cast<std::uint16_t>(b->figura & 0xFFFFu);
        par->segunda = static_cast<std::uint16_t>(b->figura >> 16);
      }
      premido(e, b->pressionado);
    }
    // The mode and queen rules come last, so they win over a user button of the same name.
    if (std::ranges::find(config.botao_do_modo, n) != config.botao_do_modo.end())
      premido(e, m < config.botao_do_modo.size() && n == config.botao_do_modo[m]);
    if (n == config.botoes_rainhas[0] || n == config.botoes_rainhas[1])
      premido(e, n == rainha_premida);
  }
  std::vector<std::string> textos = telas::desenhar_modelo(quadro, recursos, interface, copia,
                                                           posicao[0], posicao[1], std::nullopt);

  // An empty template has no first element to measure from, so this return must stay ahead of
  // front().
  if (modelo.elementos.empty()) return textos;
  const auto& e0 = modelo.elementos.front().retangulo;
  // The shift puts the template's first element at posicao. With that element at (10, 5) and
  // posicao (100, 300) the shift is (90, 295), and an element at (30, 8) lands at (120, 303).
  const I64 dx = I64{posicao[0]} - e0.x0;
  const I64 dy = I64{posicao[1]} - e0.y0;
  const auto na_tela = [&](const fj::ElementoJanela& e) {
    const auto& r = e.retangulo;
    return Retangulo{s16(r.x0 + dx), s16(r.y0 + dy), s16(r.x1 + dx), s16(r.y1 + dy)};
  };
  // The pointer refers into modelo and is null when the template has no object of that name.
  const auto procurar = [&](std::string_view nome) -> const fj::ElementoJanela* {
    const auto o = std::ranges::find(modelo.elementos, nome, &fj::ElementoJanela::nome);
    return o == modelo.elementos.end() ? nullptr : &*o;
  };

  if (com_valores) {
    const auto& a = estado.amarela;
    const tela_jogo::ValoresFaixa valores{a.MeHealth,
                                          a.MeWarnHealth,
                                          estado.colonia_preta.Health,
                                          estado.BlkWarnHealth,
                                          estado.colonia_vermelha.Health,
                                          estado.colonia_preta.PopT,
                                          estado.colonia_vermelha.PopT};
    // The bar drawing asks for its objects by name and gets the box already shifted to the screen
    // with its colour number, or nothing when the template lacks the object.
    auto mais = tela_jogo::TelaJogo::desenhar_barras_faixa(
        quadro, interface, config.barras_faixa, valores,
        [&](std::string_view nome) -> std::optional<tela_jogo::ObjetoFaixa> {
          const auto* e = procurar(nome);
          if (e == nullptr) return std::nullopt;
          return tela_jogo::ObjetoFaixa{na_tela(*e), e->cor};
        });
    textos.insert(textos.end(), std::make_move_iterator(mais.begin()),
                  std::make_move_iterator(mais.end()));
  }

  const DadosFaixa& dados = config.dados_faixa;
  // Without a loaded number font the function ends here, and the number boxes are not even
  // blanked.
  if (dados.fonte >= interface.fontes.size()) return textos;
  const auto& vaga = interface.fontes[dados.fonte];
  if (!vaga) return textos;
  const auto& fonte = *vaga;
  // A negative queen count is shown as 0; the two colony totals are shown as they are.
  const std::pair<const std::string*, std::int16_t> numeros[] = {
      {&dados.rainhas, std::max<std::int16_t>(estado.colonia_preta.QueenStorage, 0)},
      {&dados.colonias_pretas, estado.colonia_preta.ColonyTotal},
      {&dados.colonias_vermelhas, estado.colonia_vermelha.ColonyTotal},
  };
  for (const auto& [nome, valor] : numeros) {
    const auto* e = procurar(*nome);
    if (e == nullptr) continue;
    const auto [tinta, papel] = cores(interface, e->cor);
    const Retangulo caixa = na_tela(*e);
    // Painting the paper first removes the previous digits, so 9 after 10 leaves no stray figure.
    quadro.preencher(caixa, papel, papel);
    if (com_valores)
      quadro.escrever(caixa, fonte, fonte.glifos(std::to_string(valor)), 0, tinta, papel);
  }
  return textos;
}

}  // namespace engine::core::quintal_mapa
