// Pie chart of the overview pages: draws the ECharts pie option it is given. The option
// carries the legend's entries as a top-level "data" list beside "legend".
function renderChart(text, height) {
    LumoChart.drawOption(text, height, function (option) {
        if (Array.isArray(option.data) && option.legend && typeof option.legend === 'object' && !option.legend.data)
            option.legend.data = option.data;
    });
}
