#pragma once
// The widgets the help's secondary windows share: a list box with its scroll bar, a floating
// dialog's caption, the dialogs' raised button face, a label's mnemonic character, and the titles
// of a list of topics.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "core/ajuda/ajuda.hpp"

namespace engine::core::ajuda_janelas {

using ajuda::Ajuda;
using ajuda::ConfigJanelasAjuda;
using ajuda::CoresJanelas;
using ajuda::Fonte;
using ajuda::Quadro;
using ajuda::Retangulo;

// The text of item i of a list; only the rows shown are asked for.
using ItemLista = std::function<Bytes(std::size_t)>;

// A list box on `r`: the rows from `topo`, the selected one highlighted when `selecionavel` (with
// a dotted outline when `foco`), and, with `com_barra`, the scroll bar `barra` with a thumb when
// the items do not fit. Without a font no row text is drawn.
void desenhar_lista(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                    Retangulo r, bool com_barra, Retangulo barra, std::size_t n_itens,
                    const ItemLista& item, std::size_t topo, bool selecionavel,
                    std::size_t selecionado, bool foco);
void desenhar_lista(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                    Retangulo r, bool com_barra, Retangulo barra, std::span<const Bytes> itens,
                    std::size_t topo, bool selecionavel, std::size_t selecionado, bool foco);

// A dialog's caption `legenda` with its system box `caixa`, active or inactive.
void desenhar_titulo_dialogo(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                             Retangulo legenda, Retangulo caixa, formats::Span texto, bool ativo,
                             std::uint8_t cor_ativa, std::uint8_t cor_texto_ativa);

void face_botao_dialogo(Quadro& quadro, const CoresJanelas& cores, Retangulo r);

// The character after the first "&", "A" to "Z" folded to lower case ("&&" gives "&"); none
// without an "&" or when it ends the text.
std::optional<char32_t> mnemonica(std::string_view texto);

// Each topic's title as the game's fonts draw it, in order.
std::vector<Bytes> titulos_dos_topicos(const Ajuda& ajuda, std::span<const std::size_t> indices);
// One topic's.
Bytes titulo_do_topico(const Ajuda& ajuda, std::size_t indice);

}  // namespace engine::core::ajuda_janelas
